// The markup tokenizer: the tokens of a document with the line each starts on, whether a text is
// plain or holds entities and CDATA sections, and tags with prefixes, attributes and line ends.
#include "statement/formats/markup_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using tally::statement::MarkupToken;
using tally::statement::MarkupTokenizer;
using tally::statement::TokenKind;

// Each token as "L<line> <kind> <name or text>", read one at a time: a text is looked at before
// the next token is asked for, as the readers do.
std::vector<std::string> tokenTexts(const std::string& input) {
  MarkupTokenizer tokens("doc.xml", input);
  std::vector<std::string> texts;
  while (true) {
    const MarkupToken token = tokens.next();
    const std::string line = "L" + std::to_string(token.line) + " ";
    // The loop's only return, so the tokenizer has to give Finished once the input is used up,
    // even when the last text has no tag after it.
    if (token.kind == TokenKind::Finished) {
      return texts;
    }
    if (token.kind == TokenKind::Start) {
      texts.push_back(line + "<" + std::string(token.name));
    } else if (token.kind == TokenKind::End) {
      texts.push_back(line + "/" + std::string(token.name));
    } else {
      // The quotes show where the text begins and ends, so a blank that was not trimmed fails the
      // comparison. The text is copied into a string of its own before the next token is read.
      texts.push_back(line + "'" + std::string(token.text) + "'");
    }
  }
}

struct TokenCase {
  std::string name;
  std::string input;
  // The full sequence up to the end of the input, so a token too many fails a case just as a
  // missing one does.
  std::vector<std::string> tokens;
};

class MarkupTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(MarkupTokens, AreTheDocumentsPiecesWithTheirLines) {
  EXPECT_EQ(tokenTexts(GetParam().input), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, MarkupTokens,
    ::testing::Values(TokenCase{"plain_text_trimmed_on_the_line_of_its_first_character",
                                "<A>\n\n  two words \n</A>\n<B>x</B>",
                                {"L1 <A", "L3 'two words'", "L4 /A", "L5 <B", "L5 'x'", "L5 /B"}},
                      TokenCase{"blank_texts_give_no_token", "<A> \r\n\t</A>", {"L1 <A", "L2 /A"}},
                      TokenCase{
                          "text_at_the_end_of_the_input", "<A>\nlast", {"L1 <A", "L2 'last'"}},
                      TokenCase{"entities_resolved_and_a_stray_ampersand_kept",
                                "<A> AT&amp;T &lt;&#65;&#x42;&gt; R&D </A>",
                                {"L1 <A", "L1 'AT&T <AB> R&D'", "L1 /A"}},
                      TokenCase{"entity_first_then_lines",
                                "<A>&amp;\nB</A>\n<C/>",
                                {"L1 <A", "L1 '&\nB'", "L2 /A", "L3 <C", "L3 /C"}},
                      TokenCase{"plain_text_then_a_cdata_section_is_one_text",
                                "<A>\n x <![CDATA[<y> & z]]> w\n</A>",
                                {"L1 <A", "L2 'x <y> & z w'", "L3 /A"}},
                      TokenCase{"a_cdata_section_starts_the_text_on_its_line",
                                "<A><![CDATA[\n]]>b</A>",
                                {"L1 <A", "L1 'b'", "L2 /A"}},
                      TokenCase{"prefixes_dropped_to_the_local_name",
                                "<camt:Ntry><a:b:Amt/></camt:Ntry>",
                                {"L1 <Ntry", "L1 <Amt", "L1 /Amt", "L1 /Ntry"}},
                      TokenCase{"attributes_over_lines_and_a_quoted_greater_than",
                                "<Amt\n Ccy=\"E>R\"\n k='/'>1</Amt>\n<B x='1'/>",
                                {"L1 <Amt", "L3 '1'", "L3 /Amt", "L4 <B", "L4 /B"}},
                      TokenCase{"comments_instructions_and_declarations_passed_over",
                                "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n<!ENTITY e \"f\">\n]>\n"
                                "<!-- a\ncomment --><A>t</A>",
                                {"L6 <A", "L6 't'", "L6 /A"}}),
    tally::test::CaseName{});

}  // namespace
