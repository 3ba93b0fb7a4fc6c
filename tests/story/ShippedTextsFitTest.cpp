// Every text the game ships, laid out with the real font in the field that shows it: a line breaks only
// where its author broke it, and nothing is cut off.
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>

#include "story/StoryFixture.h"

#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Fonts.h"
#include "runtime/TextField.h"
#include "runtime/Utf8.h"
#include "story/EndCallbackPops.h"
#include "story/TextWrite.h"

namespace mofu::test {
namespace {

using K = KaiwaBoxPop;

std::string shipped(const std::string& name) {
    std::ifstream in(std::filesystem::path(MOFU_SOURCE_DIR) / "textfile" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int explicitLines(const std::string& text) {
    int n = 1;
    for (char c : text) n += c == '\r' || c == '\n';
    return n;
}

// What is wrong with the field's text as laid out, or "" when it fits: a wrapping field keeps its
// author's lines, a single line stays inside the box, and every line shows.
std::string misfit(const rt::TextField& f) {
    const std::string text = f.text();
    std::ostringstream why;
    if (f.wordWrap() && f.numLines() != explicitLines(text))
        why << f.numLines() << " lines for " << explicitLines(text) << " (second line \"" << f.getLineText(1) << "\")";
    else if (!f.wordWrap() && f.textWidth() > f.fieldWidth() - 4)
        why << "width " << f.textWidth() << " in " << f.fieldWidth();
    else if (f.textHeight() > f.fieldHeight() + 1)
        why << "height " << f.textHeight() << " in " << f.fieldHeight();
    return why.str().empty() ? "" : why.str() + ": \"" + text + "\"";
}

// Kana of one kind, or kanji: a line that breaks between two of one kind splits a word.
int wordKind(char32_t c) {
    if (c >= 0x3041 && c <= 0x309F) return 1;
    if (c >= 0x30A0 && c <= 0x30FF) return 2;
    if (c >= 0x4E00 && c <= 0x9FFF) return 3;
    return 0;
}

// A paragraph wraps freely: it shows whole, no line ends inside a word, and its last line is more than a
// stray character or two.
std::string paragraphMisfit(const rt::TextField& f) {
    const int last = f.numLines() - 1;
    if (f.textHeight() > f.fieldHeight() + 1) return "height " + std::to_string(f.textHeight()) + ": \"" + f.text() + "\"";
    if (last > 0 && rt::utf8::decode(f.getLineText(last)).size() <= 2)
        return "a last line of \"" + f.getLineText(last) + "\": \"" + f.text() + "\"";
    for (int i = 0; i < last; ++i) {
        const std::u32string end = rt::utf8::decode(f.getLineText(i)), next = rt::utf8::decode(f.getLineText(i + 1));
        if (!end.empty() && !next.empty() && wordKind(end.back()) != 0 && wordKind(end.back()) == wordKind(next.front()))
            return "a word split after \"" + f.getLineText(i) + "\": \"" + f.text() + "\"";
    }
    return "";
}

void collectTexts(const rt::DisplayObject& o, const std::string& path, std::vector<std::pair<std::string, const rt::TextField*>>& out) {
    if (const auto* f = o.asTextField()) {
        if (f->type() != rt::TextFieldType::Input && !f->text().empty()) out.emplace_back(path, f);
        return;
    }
    if (const auto* c = o.asContainer())
        for (const auto& child : c->children()) collectTexts(*child, path + "/" + child->name(), out);
}

// The widest names the naming field takes: its cap of the widest characters of each kind.
std::vector<std::string> widestNames() {
    std::vector<std::string> names;
    for (const char* c : {"あ", "ー", "Ｗ", "W", "m", "漢", "％"}) {
        std::string name;
        for (int i = 0; i < OpNamePop::NAME_MAX_CHARS; ++i) name += c;
        names.push_back(name);
    }
    names.push_back("ニワトリのおかあさん");
    return names;
}

struct ShippedTextsTest : StoryTest {
    void SetUp() override { rt::setFontEngine(std::make_shared<plat::SdlFontEngine>()); }
    void TearDown() override { rt::setFontEngine(nullptr); }

    // Plays record i of the shipped scenario as a text row of a dialogue of its key.
    void playRow(int i) {
        const int key = ctx->tables->getScenarioDataKey(i);
        if (!box || box->scenarioKey != key) {
            if (box) box->removeFromParent();
            play(key, nullptr, false);
        }
        box->storyStat = K::STAT_TAIKI;
        box->textWriteAnimationFlg = 0;
        box->nextText(i);
    }
};

TEST_F(ShippedTextsTest, EveryScenarioRowKeepsItsLinesInTheBoxAndItsSpeakerInTheTag) {
    scenarioText(shipped("scenarioData.txt"));
    Tables& t = *ctx->tables;
    int rows = 0;
    for (const std::string& name : widestNames()) {
        pro->playerName = name;
        box.reset();
        for (int i = 1; t.getScenarioDataKey(i) != Pro::BLANK_NO; ++i) {
            const std::string& body = t.getScenarioDataHonbun(i);
            const std::string& word = t.getScenarioDataDousaTag(i);
            if (body.empty() || !(word.empty() || word == "disp_pic")) continue;
            SCOPED_TRACE("record " + std::to_string(i) + " as " + name);
            playRow(i);
            ++rows;
            const auto& body_ = *box->kaiwaBoxMC->honbunText;
            EXPECT_EQ(box->textWrite->lineNum, body.find('@') == std::string::npos ? 1 : 2) << body_.text();
            EXPECT_EQ(misfit(body_), "");
            EXPECT_EQ(misfit(*box->kaiwaBoxMC->charaNameText), "");
        }
    }
    EXPECT_GT(rows, 200);
}

// The data shown in fixed fields, each row of a column in the field that shows it. Captions keep their
// author's lines; the picture book's paragraphs wrap, but never leave a line of one or two characters.
TEST_F(ShippedTextsTest, EveryDataRowFitsTheFieldThatShowsIt) {
    scenario({});
    Tables& t = *ctx->tables;
    auto firstBreak = [](std::string s) {
        if (auto at = s.find('@'); at != std::string::npos) s[at] = '\n';
        return s;
    };
    struct Column {
        const char* symbol;
        const char* field;
        int rows;
        std::function<std::string(int)> text;
        bool plain = false;  // set as text, not markup
        bool paragraph = false;
    };
    const Column columns[] = {
        {"BadgeKyoukaListMC2", "setumei_text", Pro::BADGE_DATA_ROW_2, [&](int i) { return t.getBadgeData2Setumei(i); }},
        {"BadgeKyoukaListMC2", "badge_name_text", Pro::BADGE_DATA_ROW_2, [&](int i) { return t.getBadgeData2Name(i); }},
        {"BadgePopText", "text_setumei_text", Pro::BADGE_DATA_ROW_2, [&](int i) { return t.getBadgeData2Setumei2(i); }},
        {"BadgePopName", "badge_name_text", Pro::BADGE_DATA_ROW_2, [&](int i) { return t.getBadgeData2Name(i); }},
        {"BadgeKaihatsuKakuninPop_mc", "setumei_text", Pro::BADGE_DATA_ROW_2, [&](int i) { return t.getBadgeData2Setumei2(i); }},
        {"SkillUsePop_mc", "item_setumei_text", Pro::SKILL_DATA_ROW, [&](int i) { return t.getSkillDataSetumei2(i); }},
        {"SkillSetumeiMC", "text_setumei_text", Pro::SKILL_DATA_ROW, [&](int i) { return t.getSkillDataSetumei(i); }},
        {"NewsScenarioMC", "scenario_text", Pro::NEWS_DATA_ROW, [&](int i) { return firstBreak(t.getNewsDataContents1(i)); }, true},
        {"NewsScenarioMC", "scenario_text", Pro::NEWS_DATA_ROW, [&](int i) { return firstBreak(t.getNewsDataContents2(i)); }, true},
        {"ZukanDetailText", "setumei_text", Pro::NIWATORI_DATA_ROW, [&](int i) { return t.getNiwatoriDataSetumei(i); }, true, true},
        {"ZukanDetailText", "setumei_human_text", Pro::ENEMY_DATA_ROW, [&](int i) { return t.getEnemyDataSetumei(i); }, true, true},
    };
    for (const Column& c : columns) {
        auto clip = std::make_shared<rt::MovieClip>(c.symbol);
        auto f = clip->partAs<rt::TextField>(c.field);
        ASSERT_TRUE(f) << c.symbol;
        for (int i = 1; i <= c.rows; ++i) {
            const std::string text = c.text(i);
            if (text.empty()) continue;
            if (c.plain) f->setText(text);
            else f->setHtmlText(text);
            const std::string why = c.paragraph ? paragraphMisfit(*f) : misfit(*f);
            EXPECT_EQ(why, "") << c.symbol << "/" << c.field << " row " << i;
        }
    }
}

// The picture book's texts break between words where the card has room: the line ends after the
// sentence or before the next word, not inside ふわふわ or ちょこちょこ.
TEST_F(ShippedTextsTest, ThePictureBookBreaksItsTextsBetweenWords) {
    scenario({});
    auto f = std::make_shared<rt::MovieClip>("ZukanDetailText")->partAs<rt::TextField>("setumei_text");
    ASSERT_TRUE(f);
    const auto lines = [&](int row) {
        f->setText(ctx->tables->getNiwatoriDataSetumei(row));
        std::vector<std::string> out;
        for (int i = 0; i < f->numLines(); ++i) out.push_back(f->getLineText(i));
        return out;
    };
    EXPECT_EQ(lines(1), (std::vector<std::string>{"養鶏場で生まれたふつうのニワトリ。", "ふわふわの羽毛がじまん。"}));
    EXPECT_EQ(lines(3), (std::vector<std::string>{"小さいけれどすばしっこい。短い", "足でちょこちょこ走る。"}));
}

// A name typed to the field's cap, of the widest characters, shows whole on the confirmation and in the
// speaker's tag; the hint names the cap.
TEST_F(ShippedTextsTest, EveryNameTheFieldTakesShowsWholeWhereverItShows) {
    scenario({Row{5, "niwatoriName", "よろしくね", ""}});
    for (const std::string& name : widestNames()) {
        SCOPED_TRACE(name);
        auto p = std::make_shared<OpNamePop>(ctx);
        runtime.stage().addChild(p);
        p->startPop();
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) {
                runtime.step();
                p->play_loop();
                if (p->pendingFlag() == BasePop::BTN_FLG_CLOSE) p->closePop();
                p->clearFlags();
            }
        };
        step(4);
        p->name_input_text->typeText(name + "あ");
        p->name_input_text->closeSoftKeyboard();
        tapOn(p->okBtn);
        step(4);
        EXPECT_EQ(misfit(*p->name_text), "");
        tapOn(p->nameOkBtn);
        step(1);
        EXPECT_EQ(pro->playerName, name) << "the cap";
        p->removeFromParent();
        play(5, nullptr, false);
        frame();
        EXPECT_EQ(box->kaiwaBoxMC->charaNameText->text(), name);
        EXPECT_EQ(misfit(*box->kaiwaBoxMC->charaNameText), "");
        box->removeFromParent();
    }
    auto hint = std::make_shared<rt::MovieClip>("OpNameInput")->partAs<rt::TextField>("hint");
    ASSERT_TRUE(hint);
    EXPECT_NE(hint->text().find(std::to_string(OpNamePop::NAME_MAX_CHARS) + "文字まで"), std::string::npos);
}

// The texts of the library as the symbols are built, on every frame of their own timelines; each
// misfit is told once, with the first place it shows.
TEST_F(ShippedTextsTest, EveryFixedTextFitsItsField) {
    std::map<std::string, std::string> misfits;
    int checked = 0;
    for (const std::string& symbol : runtime.library().symbolNames()) {
        auto clip = std::make_shared<rt::MovieClip>(symbol);
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            std::vector<std::pair<std::string, const rt::TextField*>> texts;
            collectTexts(*clip, symbol, texts);
            for (const auto& [path, f] : texts) {
                // Never shown: it only carries the glyphs of the transfer screens.
                if (path.ends_with("/embeddedFonts")) continue;
                ++checked;
                if (std::string why = misfit(*f); !why.empty()) misfits.emplace(why, path);
            }
        }
    }
    for (const auto& [why, path] : misfits) ADD_FAILURE() << path << ": " << why;
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace mofu::test
