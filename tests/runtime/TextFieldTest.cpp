/*
 * Drives text fields through plain text, markup, formats and sizes, then reads back their lines,
 * paragraphs, runs and pixel measures. The expected numbers rest on a fixed pitch: a full-width
 * character is as wide as the font size and a half-width one is half that, so 24 and 12 pixels at
 * size 24. The text area is the box less a 2-pixel gutter on each side. A field keeps its settings
 * from one call to the next, so the order of the set calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/headless/FixedPitchFont.h"
#include "runtime/rt.h"

namespace rt {
namespace {

std::shared_ptr<TextField> field(double w, double h, int size = 24) {
    auto t = std::make_shared<TextField>();
    t->setSize(w, h);
    t->setDefaultTextFormat(TextFormat("_ゴシック", size, 0x000000));
    return t;
}

std::vector<std::string> lines(const TextField& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.numLines(); ++i) out.push_back(t.getLineText(i));
    return out;
}

TEST(TextMeasure, FixedPitchMetricsMatchTheJapaneseFont) {
    plat::FixedPitchFont font;
    // Five full-width characters take 5 * 32 = 160 and eight half-width ones, the blank included,
    // 8 * 16 = 128.
    EXPECT_EQ(font.measure("モフランド 123.45B", 32), 288);
    EXPECT_EQ(font.lineHeight(32), 32);
    auto t = field(10, 10, 32);
    t->setAutoSize(AutoSize::Left);
    t->setText("モフランド 123.45B");
    EXPECT_EQ(t->textWidth(), 288);
    EXPECT_EQ(t->textHeight(), 32);
    EXPECT_EQ(t->fieldWidth(), 292);  // the text and its 2-pixel gutters
    EXPECT_EQ(t->fieldHeight(), 36);
    EXPECT_EQ(t->numLines(), 1);
}

TEST(TextMeasure, AutoSizeCentreKeepsTheCentreAndRightKeepsTheRightEdge) {
    auto c = field(200, 40);
    // The box spans 100 to 300, so its centre is at 200. Shrunk to 28 pixels it must move to x =
    // 186, as 186 + 14 = 200.
    c->setX(100);
    c->setAutoSize(AutoSize::Center);
    c->setText("ab");  // 24 wide, box 28
    EXPECT_DOUBLE_EQ(c->x() + c->fieldWidth() / 2, 200);
    // With x left at 0 the right edge is 200. The text needs 48 + 4 = 52 pixels, so x becomes 148.
    auto r = field(200, 40);
    r->setAutoSize(AutoSize::Right);
    r->setText("abcd");
    EXPECT_DOUBLE_EQ(r->x() + r->fieldWidth(), 200);
    auto wrapped = field(100, 10);
    wrapped->setWordWrap(true);
    wrapped->setAutoSize(AutoSize::Left);
    wrapped->setText("あいうえおかきくけこ");  // 4 per line in 96 px of room
    // Under word wrap, auto-size keeps the width and fits the height alone: ten characters at four
    // per line make lines of 4, 4 and 2.
    EXPECT_EQ(wrapped->fieldWidth(), 100);
    EXPECT_EQ(wrapped->numLines(), 3);
    EXPECT_EQ(wrapped->fieldHeight(), 3 * 24 + 4);
}

TEST(TextWrap, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
    auto t = field(4 + 24 * 4, 200);
    t->setWordWrap(true);
    t->setText("あいうえおかき");
    EXPECT_EQ(lines(*t), (std::vector<std::string>{"あいうえ", "おかき"}));
    // "、" may not start a line: the break moves back by one character.
    t->setText("あいうえ、おかきくけ");
    EXPECT_EQ(lines(*t), (std::vector<std::string>{"あいう", "え、おか", "きくけ"}));
    // "「" may not end one.
    t->setText("あいう「えお」");
    EXPECT_EQ(lines(*t), (std::vector<std::string>{"あいう", "「えお」"}));
}

TEST(TextWrap, LatinBreaksAtBlanksAndOnlyOverlongWordsAreCut) {
    auto t = field(4 + 12 * 10, 200);
    t->setWordWrap(true);
    t->setText("tap to start now");
    // Ten half-width characters fit. With "start" the first line would need 12, so it breaks
    // before that word, and the blank at the break stays on the upper line.
    EXPECT_EQ(lines(*t), (std::vector<std::string>{"tap to ", "start now"}));
    t->setText("abcdefghijklmnop");
    EXPECT_EQ(lines(*t), (std::vector<std::string>{"abcdefghij", "klmnop"}));
    t->setWordWrap(false);
    // A carriage return, a line feed and the pair of them count as one break each, and text()
    // gives a single carriage return for all three.
    t->setText("one\rtwo\nthree\r\nfour");
    EXPECT_EQ(t->numLines(), 4);
    EXPECT_EQ(t->text(), "one\rtwo\rthree\rfour");
    EXPECT_EQ(t->textHeight(), 96);
}

TEST(Html, FontColourSizeBreaksAndClosingTags) {
    auto t = field(600, 200);
    t->setHtmlText("123.45<font color=\"#DD553E\">B</font><br><FONT SIZE='32' COLOR=#FFDD4D>大</FONT>き<b>い</b>");
    EXPECT_EQ(t->text(), "123.45B\r大きい");
    const auto& paras = t->content().paragraphs;
    ASSERT_EQ(paras.size(), 2u);
    ASSERT_EQ(paras[0].runs.size(), 2u);
    EXPECT_EQ(paras[0].runs[1].format.color, 0xDD553Eu);
    EXPECT_EQ(paras[0].runs[1].format.size, 24);
    EXPECT_EQ(paras[1].runs[0].format.size, 32);
    EXPECT_EQ(paras[1].runs[0].format.color, 0xFFDD4Du);
    EXPECT_EQ(paras[1].runs[1].format.color, 0x000000u);  // the font element closed
    EXPECT_TRUE(paras[1].runs[2].format.bold);
    EXPECT_EQ(t->numLines(), 2);
    // A line is as high as its largest run: one character of size 32 lifts the whole second line.
    EXPECT_EQ(t->textHeight(), 24 + 32);
}

TEST(Html, SpanClassesTakeTheirStyleSheetColours) {
    auto t = field(600, 200);
    auto css = std::make_shared<StyleSheet>();
    css->parseCSS(".info { color: #FFFFFF; } .warning{color:#FFFF00} .error, .fatal { color: #FF0000; font-size: 30px }");
    t->setStyleSheet(css);
    t->setHtmlText("<span class=\"info\">i</span><span class='warning'>w</span><span class=\"error\">e</span>x<br/>");
    ASSERT_FALSE(t->content().paragraphs.empty());
    const auto& runs = t->content().paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].format.color, 0xFFFFFFu);
    EXPECT_EQ(runs[1].format.color, 0xFFFF00u);
    EXPECT_EQ(runs[2].format.color, 0xFF0000u);
    EXPECT_EQ(runs[2].format.size, 30);
    EXPECT_EQ(runs[3].format.color, 0x000000u);
    EXPECT_EQ(t->content().paragraphs.size(), 2u);
}

// The same markup set again is not parsed again, unless what it was parsed with or into has changed since.
TEST(Html, TheSameMarkupAgainFollowsANewDefaultFormatOrALaterEdit) {
    auto t = field(600, 200);
    const std::string html = "<font color=\"#FF0000\">12</font>34";
    t->setHtmlText(html);
    // If the next call skipped parsing, "34" would keep the old black and size 24.
    t->setDefaultTextFormat(TextFormat("_ゴシック", 30, 0x0000FF));
    t->setHtmlText(html);
    ASSERT_EQ(t->content().paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(t->content().paragraphs[0].runs[1].format.color, 0x0000FFu);
    EXPECT_EQ(t->content().paragraphs[0].runs[1].format.size, 30);
    t->setText("other");
    t->setHtmlText(html);
    EXPECT_EQ(t->text(), "1234");
    // This changes the runs but not the text, so comparing text alone could not tell that the
    // content no longer matches the markup.
    t->setTextFormat(TextFormat("_ゴシック", 12, 0x00FF00), 0, 4);
    t->setHtmlText(html);
    EXPECT_EQ(t->content().paragraphs[0].runs[0].format.color, 0xFF0000u);
}

TEST(Html, StrayMarksAndEntitiesReadAsText) {
    auto t = field(600, 200);
    // A "<" before a blank or a digit starts no tag, and neither does one that is never closed.
    // Unknown tags vanish but leave their content, and so does the closing tag with no partner,
    // which is why two blanks remain before "end".
    t->setHtmlText("a < b & c &lt;tag&gt; &amp; &#x3042;&#12356; x<3 <unknown>kept</unknown> </b> end <font");
    EXPECT_EQ(t->text(), "a < b & c <tag> & あい x<3 kept  end <font");
}

TEST(Html, HostileMarkupParsesInLinearTime) {
    auto t = field(600, 200);
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<b>";
    nested += "x";
    // None of these closes an open element. Searching 100000 open elements for each one would take
    // 10000000000 steps. No time is asserted, so a slow parser shows up as a test that hardly
    // finishes.
    for (int i = 0; i < 100000; ++i) nested += "</i>";
    t->setHtmlText(nested);
    EXPECT_EQ(t->text(), "x");
    ASSERT_FALSE(t->content().paragraphs.empty());
    ASSERT_FALSE(t->content().paragraphs[0].runs.empty());
    EXPECT_TRUE(t->content().paragraphs[0].runs[0].format.bold);

    // Each mark could begin a reference, yet no semicolon follows, so looking ahead to the end
    // from each one would be quadratic.
    t->setHtmlText(std::string(1000000, '&'));
    EXPECT_EQ(t->text().size(), 1000000u);
    t->setHtmlText("&amp;&#x3042;&verylongnamethatisnoentity;&lt");
    EXPECT_EQ(t->text(), "&あ&verylongnamethatisnoentity;&lt");
}

TEST(Html, SizesAndLeadingsAreClampedWhereverTheyComeFrom) {
    auto css = std::make_shared<StyleSheet>();
    css->parseCSS("p { leading: 2147483647 } .big { font-size: 99999999999999999999px }");
    struct Case {
        const char* html;
        int size, leading;
    };
    // The first number exceeds int once the field's 24 is added to it, so the limit must apply
    // before the sum can wrap round. A size that would come out negative is not clamped to a
    // minimum but leaves the 24 as it was.
    const Case cases[] = {
        {"<textformat leading=\"2147483647\">x</textformat>", 24, MAX_LEADING},
        {"<textformat leading=\"-2147483648\">x</textformat>", 24, -MAX_LEADING},
        {"<font size=\"+2147483647\">x</font>", MAX_FONT_SIZE, 0},
        {"<font size=\"2147483647\">x</font>", MAX_FONT_SIZE, 0},
        {"<font size=\"-2147483647\">x</font>", 24, 0},
        {"<p>x</p>", 24, MAX_LEADING},
        {"<span class=\"big\">x</span>", MAX_FONT_SIZE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        auto t = field(600, 200);
        t->setStyleSheet(css);
        t->setHtmlText(c.html);
        ASSERT_FALSE(t->content().paragraphs.empty());
        const auto& run = t->content().paragraphs.back().runs.at(0);
        EXPECT_EQ(run.format.size, c.size);
        EXPECT_EQ(run.format.leading, c.leading);
        EXPECT_GT(t->textHeight(), 0);  // laid out without overflow
    }
    auto t = field(600, 200);
    TextFormat huge;
    huge.size = 2147483647;
    huge.leading = 2147483647;
    t->setDefaultTextFormat(huge);
    t->setText("x\ry");
    ASSERT_FALSE(t->content().paragraphs.empty());
    EXPECT_EQ(t->content().paragraphs[0].runs.at(0).format.size, MAX_FONT_SIZE);
    EXPECT_EQ(t->content().paragraphs[0].runs.at(0).format.leading, MAX_LEADING);
    EXPECT_GT(t->textHeight(), 2 * MAX_FONT_SIZE);
}

TEST(Html, TheFieldsOwnMarkupSplitsAroundACharacterAndParsesBack) {
    auto t = field(400, 100, 24);
    t->setText("あ");
    std::string html = t->htmlText();
    // The single character marks where text sits in the markup, so the two halves can wrap other
    // text. Its length is counted in bytes, of which it takes more than one.
    auto at = html.find("あ");
    ASSERT_NE(at, std::string::npos);
    std::string tagStart = html.substr(0, at), tagEnd = html.substr(at + std::string("あ").size());
    EXPECT_EQ(tagStart,
              "<P ALIGN=\"LEFT\"><FONT FACE=\"_ゴシック\" SIZE=\"24\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">");
    EXPECT_EQ(tagEnd, "</FONT></P>");
    // Lines written back inside the markup keep the format; a larger SIZE enlarges them.
    t->setHtmlText(tagStart + "いろは<FONT COLOR=\"#E53229\">に</FONT><br>ほへと" + tagEnd);
    EXPECT_EQ(t->numLines(), 2);
    EXPECT_EQ(t->textWidth(), 96);
    std::string bigger = tagStart;
    bigger.replace(bigger.find("SIZE=\"24\""), 9, "SIZE=\"30\"");
    t->setHtmlText(bigger + "いろは" + tagEnd);
    EXPECT_EQ(t->textWidth(), 90);
    EXPECT_NE(t->htmlText().find("SIZE=\"30\""), std::string::npos);
    // The read-back markup escapes text that looks like markup.
    t->setText("<b>&");
    EXPECT_NE(t->htmlText().find("&lt;b&gt;&amp;"), std::string::npos);
}

// Markup read back from a field and set again gives the same content: characters that markup would
// change travel as references.
TEST(Html, TheFieldsOwnMarkupRoundTrips) {
    const char* const sources[] = {
        "a&#xa;b", "a&#xd;b", "a&#xd;&#xa;b", "a<br>b&#xa;c", "&lt;b&gt;&amp;&quot;", "x&#9;y",
    };
    for (const char* source : sources) {
        auto t = field(400, 100, 24);
        t->setMultiline(true);
        t->setHtmlText(source);
        const auto paragraphs = t->content().paragraphs.size();
        const std::string text = t->text();
        // The second pass is compared with the first and not with the source: the field may word
        // the markup its own way, but must then reproduce it exactly.
        const std::string once = t->htmlText();
        t->setHtmlText(once);
        EXPECT_EQ(t->content().paragraphs.size(), paragraphs) << source << " -> " << once;
        EXPECT_EQ(t->text(), text) << source;
        EXPECT_EQ(t->htmlText(), once) << source;
    }
}

TEST(Html, LinesThatFitAFixedHeightCanBeCounted) {
    auto t = field(300, 100, 24);
    t->setMultiline(true);
    int lineMax = 1;
    std::string text = "あ";
    t->setText(text);
    while (true) {
        text += "\rあ";
        t->setText(text);
        // Text height leaves out the gutters, and the field's own height is fixed, so the loop
        // ends once a line too many is added: four lines are 96 and fit in 100, five are 120.
        if (t->textHeight() > t->fieldHeight()) break;
        ++lineMax;
    }
    EXPECT_EQ(lineMax, 4);
}

TEST(TextFormats, RangesDefaultsAndTextColour) {
    auto t = field(400, 100);
    t->setText("abcdef\rgh");
    TextFormat red;
    red.color = 0xFF0000;
    // The end index is exclusive: 2 to 4 covers "cd" and splits the run into "ab", "cd" and "ef".
    t->setTextFormat(red, 2, 4);
    ASSERT_FALSE(t->content().paragraphs.empty());
    const auto& runs = t->content().paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "cd");
    EXPECT_EQ(*t->getTextFormat(2).color, 0xFF0000u);
    EXPECT_EQ(*t->getTextFormat(5).color, 0x000000u);
    t->setTextColor(0x00FF00);
    EXPECT_EQ(*t->getTextFormat(2).color, 0x00FF00u);
    // The paragraph break takes up index 6, so 7 is the "g" of the second paragraph.
    EXPECT_EQ(*t->getTextFormat(7).color, 0x00FF00u);
    auto twin = t->cloneSettings();
    EXPECT_EQ(twin->text(), "");
    EXPECT_EQ(twin->fieldWidth(), 400);
    EXPECT_EQ(*twin->defaultTextFormat().size, 24);
}

TEST(TextLayout, LinesCarryPlacedRunsForTheRenderer) {
    auto t = field(204, 100);
    // Just the alignment is given. The size set by the helper stays in force, as the text width of
    // 48 below shows.
    t->setDefaultTextFormat([] {
        TextFormat f;
        f.align = TextAlign::Center;
        return f;
    }());
    t->setHtmlText("ab<font color=\"#FF0000\">cd</font>");
    const auto& l = t->layout().lines.at(0);
    // Of the 200 pixels inside the gutters 152 are free, half on each side, so the line starts at
    // 78. Run positions are measured from the field's edge too, which puts the red run at 102.
    EXPECT_DOUBLE_EQ(l.x, 2 + (200 - 48) / 2.0);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_DOUBLE_EQ(l.runs[1].x, l.x + 24);
    EXPECT_EQ(l.runs[1].format.color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(l.ascent, 21);
    EXPECT_DOUBLE_EQ(l.y, 2);
}

}  // namespace
}  // namespace rt
