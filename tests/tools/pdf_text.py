#!/usr/bin/env python3
"""Prints the text of a PDF as `pdftotext -layout` reads it, for PDFs whose fonts lack a
ToUnicode map.

The spooler's text filter (texttopdf) embeds its TrueType font as a CID font with the glyph
numbers as character codes and writes no ToUnicode map, so pdftotext reads glyph numbers as
characters ("hello" comes out as "KHOOR"). This adds the map the filter leaves out, made from
the embedded font's own cmap table, as an incremental update that changes no glyph and no
position, then runs pdftotext -layout on the result. A print job may come wrapped in printer
commands (PJL) around the PDF; only the PDF is read.

    pdf_text.py JOB_FILE [pdftotext options...]
"""
import re
import struct
import subprocess
import sys
import tempfile
import zlib


def pdf_of(job):
    start = job.find(b"%PDF-")
    end = job.rfind(b"%%EOF")
    if start < 0 or end < 0:
        sys.exit("pdf_text: no PDF in the job, which begins %r" % job[:80])
    return job[start : end + 5] + b"\n"


def find_object(pdf, number):
    match = re.search(rb"(?<![0-9])%d 0 obj\s*(<<.*?>>)\s*(stream\r?\n|endobj)" % number, pdf, re.S)
    if not match:
        sys.exit("pdf_text: object %d not found" % number)
    return match


def stream_data(pdf, number):
    match = find_object(pdf, number)
    header = match.group(1)
    length = re.search(rb"/Length (\d+)( 0 R)?", header)
    size = int(length.group(1))
    if length.group(2):
        size = int(re.search(rb"(?<![0-9])%d 0 obj\s*(\d+)" % size, pdf).group(1))
    data = pdf[match.end() : match.end() + size]
    return zlib.decompress(data) if b"/FlateDecode" in header else data


def glyph_to_unicode(font):
    """The lowest code point for each glyph, from the font's Unicode cmap (formats 4 and 12)."""
    tables = {}
    for k in range(struct.unpack(">H", font[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", font[12 + 16 * k : 28 + 16 * k])
        tables[tag] = offset
    cmap = tables[b"cmap"]
    mapping = {}
    count = struct.unpack(">H", font[cmap + 2 : cmap + 4])[0]
    for k in range(count):
        platform, encoding, offset = struct.unpack(">HHI", font[cmap + 4 + 8 * k : cmap + 12 + 8 * k])
        if (platform, encoding) not in ((3, 1), (3, 10), (0, 3), (0, 4)):
            continue
        sub = cmap + offset
        form = struct.unpack(">H", font[sub : sub + 2])[0]
        pairs = []
        if form == 4:
            segments = struct.unpack(">H", font[sub + 6 : sub + 8])[0] // 2
            ends = struct.unpack(">%dH" % segments, font[sub + 14 : sub + 14 + 2 * segments])
            base = sub + 16 + 2 * segments
            starts = struct.unpack(">%dH" % segments, font[base : base + 2 * segments])
            deltas = struct.unpack(">%dh" % segments, font[base + 2 * segments : base + 4 * segments])
            ranges_at = base + 4 * segments
            ranges = struct.unpack(">%dH" % segments, font[ranges_at : ranges_at + 2 * segments])
            for s in range(segments):
                for code in range(starts[s], ends[s] + 1):
                    if code == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        glyph = (code + deltas[s]) & 0xFFFF
                    else:
                        at = ranges_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                        glyph = struct.unpack(">H", font[at : at + 2])[0]
                        glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                    pairs.append((code, glyph))
        elif form == 12:
            groups = struct.unpack(">I", font[sub + 12 : sub + 16])[0]
            for g in range(groups):
                first, last, glyph = struct.unpack(">III", font[sub + 16 + 12 * g : sub + 28 + 12 * g])
                pairs.extend((code, glyph + code - first) for code in range(first, last + 1))
        for code, glyph in pairs:
            if glyph and (glyph not in mapping or code < mapping[glyph]):
                mapping[glyph] = code
    return mapping


def to_unicode_cmap(mapping):
    lines = [b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap",
             b"/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def",
             b"/CMapName /Adobe-Identity-UCS def /CMapType 2 def",
             b"1 begincodespacerange <0000> <FFFF> endcodespacerange"]
    items = sorted(mapping.items())
    for at in range(0, len(items), 100):
        chunk = items[at : at + 100]
        lines.append(b"%d beginbfchar" % len(chunk))
        for glyph, code in chunk:
            text = chr(code).encode("utf-16-be").hex().upper().encode()
            lines.append(b"<%04X> <%s>" % (glyph, text))
        lines.append(b"endbfchar")
    lines.append(b"endcmap CMapName currentdict /CMap defineresource pop end end")
    return b"\n".join(lines)


def with_to_unicode(pdf):
    size = int(re.findall(rb"/Size (\d+)", pdf)[-1])
    root = re.findall(rb"/Root (\d+ 0 R)", pdf)[-1]
    previous = int(re.findall(rb"startxref\s+(\d+)", pdf)[-1])
    update = b""
    offsets = {}
    for font in set(int(n) for n in re.findall(rb"(\d+) 0 obj\s*<<[^>]*?/Subtype /Type0", pdf)):
        header = find_object(pdf, font).group(1)
        if b"/ToUnicode" in header:
            continue
        descendant = int(re.search(rb"/DescendantFonts \[\s*(\d+) 0 R", header).group(1))
        descriptor = int(re.search(rb"/FontDescriptor (\d+) 0 R", find_object(pdf, descendant).group(1)).group(1))
        file_ref = re.search(rb"/FontFile2 (\d+) 0 R", find_object(pdf, descriptor).group(1))
        if not file_ref:
            continue
        cmap = to_unicode_cmap(glyph_to_unicode(stream_data(pdf, int(file_ref.group(1)))))
        cmap_number = size
        size += 1
        offsets[cmap_number] = len(pdf) + len(update)
        update += b"%d 0 obj\n<< /Length %d >>\nstream\n%s\nendstream\nendobj\n" % (cmap_number, len(cmap) + 1, cmap)
        offsets[font] = len(pdf) + len(update)
        update += b"%d 0 obj\n%s\nendobj\n" % (font, header[:-2] + b" /ToUnicode %d 0 R >>" % cmap_number)
    if not offsets:
        return pdf
    xref_at = len(pdf) + len(update)
    update += b"xref\n"
    for number in sorted(offsets):
        update += b"%d 1\n%010d 00000 n \n" % (number, offsets[number])
    update += b"trailer\n<< /Size %d /Root %s /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (size, root, previous, xref_at)
    return pdf + update


def main():
    with open(sys.argv[1], "rb") as job:
        pdf = with_to_unicode(pdf_of(job.read()))
    with tempfile.NamedTemporaryFile(suffix=".pdf") as repaired:
        repaired.write(pdf)
        repaired.flush()
        result = subprocess.run(["pdftotext", "-layout", *sys.argv[2:], repaired.name, "-"],
                                stdout=subprocess.PIPE)
    sys.stdout.buffer.write(result.stdout)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
