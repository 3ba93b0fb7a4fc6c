/*
 * Types queued text into a field, at most one visible character per writeLoop call. addText
 * decodes the text into retArray and fills the colour and size arrays beside it, writeStart arms
 * the writer, and each step adds markup to lineArray and rebuilds the field's HTML from those
 * lines. The twin field decides where a line is full. Coloured words and hidden pause characters
 * have to be registered before addText, because words are matched when text is added. Once the
 * text runs out, a last delay passes before PROCESS_OUTPUT_END is returned, once.
 */
#include "story/TextWrite.h"

#include <cmath>
#include <regex>

#include "runtime/HtmlText.h"
#include "runtime/TextField.h"
#include "runtime/Utf8.h"

namespace mofu {
namespace {

constexpr const char* PROBE = "\xE3\x81\x82";  // "あ"
// A field taller than this many lines is not measured further.
constexpr int MAX_MEASURED_LINES = 200;

// Gives 0 for an empty string, which setMachi and setMachiNoDisp take as nothing to register.
char32_t firstChar(std::string_view s) {
    const auto cps = rt::utf8::decode(s);
    return cps.empty() ? 0 : cps[0];
}

}  // namespace

TextWrite::TextWrite(std::shared_ptr<rt::TextField> field, int fps) : targetTextField(std::move(field)), fps_(fps) {
    // At 24 fps this is 4.8, rounded to 5 calls.
    delayMax = static_cast<int>(std::lround(fps_ * 0.2));
    if (!targetTextField) return;
    const std::string previous = targetTextField->htmlText();
    // The probe overwrites the field's contents, so they are saved above and put back once the
    // markup has been read.
    targetTextField->setText(PROBE);
    const std::string html = targetTextField->htmlText();
    const auto at = html.find(PROBE);
    if (at != std::string::npos) {
        tagStart = html.substr(0, at);
        tagEnd = html.substr(at + std::char_traits<char>::length(PROBE));
    }
    std::smatch m;
    static const std::regex sizeAttr(R"(SIZE="(\d+)\")");
    if (std::regex_search(tagStart, m, sizeAttr)) defFontSize = std::stoi(m[1].str());
    now_size = defFontSize;
    targetTextField->setHtmlText(previous);
    // Wrapping goes off before the twin is cloned, so both fields leave long lines whole and
    // overflows can measure their full width.
    targetTextField->setWordWrap(false);
    duumyTextField = targetTextField->cloneSettings();
    measureLines();
}

// Adds lines until the text is taller than the field. If three lines fit, the fourth ends the loop
// with lineMax at 3; a field too low for two lines still gets 1.
void TextWrite::measureLines() {
    lineMax = 1;
    std::string probe = PROBE;
    for (;;) {
        probe += "\r";
        probe += PROBE;
        duumyTextField->setText(probe);
        if (duumyTextField->textHeight() > duumyTextField->fieldHeight() || lineMax >= MAX_MEASURED_LINES) break;
        ++lineMax;
    }
    duumyTextField->setText("");
}

// Registered words, waits, speed and the pause flag are kept, so the next text is typed with the
// same settings.
void TextWrite::clearText() {
    if (targetTextField) targetTextField->setText("");
    if (duumyTextField) duumyTextField->setText("");
    retArray.clear();
    colorMojiArray.clear();
    sizeMojiArray.clear();
    lineArray.assign(1, std::string());
    mojiCnt = 0;
    kaiCnt = 0;
    lineNum = 0;
    delayFlg = 0;
    delayCnt = 0;
    startFlg = 0;
}

void TextWrite::clearColor() { colourWords.clear(); }

void TextWrite::setColor(std::string_view word, std::string_view colour, int size) {
    auto chars = rt::utf8::decode(word);
    if (chars.empty()) return;
    for (const auto& w : colourWords)
        if (w.chars == chars) return;
    colourWords.push_back({std::move(chars), std::string(colour), size});
}

void TextWrite::setFontSize(int size) {
    if (size == now_size) return;
    now_size = size;
    static const std::regex sizeAttr(R"(SIZE="\d+\")");
    // All lines share tagStart, so the new size also reaches lines already written, at the next
    // showLines.
    tagStart = std::regex_replace(tagStart, sizeAttr, "SIZE=\"" + std::to_string(size) + "\"");
}

void TextWrite::setMachi(std::string_view character, int frames) {
    if (char32_t c = firstChar(character)) machiArray[c] = frames;
}

void TextWrite::setMachiNoDisp(std::string_view character, int frames) {
    if (char32_t c = firstChar(character)) machiDummyArray[c] = frames;
}

void TextWrite::setOwariMachi(double seconds) { delayMax = static_cast<int>(std::lround(fps_ * seconds)); }

void TextWrite::addText(std::string_view text, bool newLine) {
    const auto cps = rt::utf8::decode(text);
    std::u32string added;
    // The first text gets no break before it, so the field does not start with an empty line.
    if (newLine && !retArray.empty()) added += LINE_BREAK;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') continue;  // CR LF: one break
        added += cps[i] == U'\r' || cps[i] == U'\n' ? LINE_BREAK : cps[i];
    }
    const std::size_t from = retArray.size();
    retArray += added;
    // Both arrays must stay as long as retArray, since they are read by the same index. An empty
    // colour means the field's own look, and size 0 sets no size.
    colorMojiArray.resize(retArray.size());
    sizeMojiArray.resize(retArray.size(), 0);
    colourNewText(from);
}

// Every occurrence of every registered word among the new characters, hidden pause characters skipped.
void TextWrite::colourNewText(std::size_t from) {
    const std::size_t end = retArray.size();
    for (const auto& w : colourWords) {
        for (std::size_t p = from; p < end; ++p) {
            if (retArray[p] != w.chars[0] || p + w.chars.size() > end) continue;
            // With "@" registered as hidden, the word "AB" matches "A@B": q ends at 3, and
            // positions 0 and 2 are coloured. Matching starts at the new characters, so a word
            // split over two addText calls is not found.
            std::size_t q = p, matched = 0;
            for (; q < end && matched < w.chars.size(); ++q) {
                if (hidden(retArray[q])) continue;
                if (retArray[q] != w.chars[matched]) break;
                ++matched;
            }
            if (matched != w.chars.size()) continue;
            for (std::size_t k = p; k < q; ++k) {
                if (hidden(retArray[k])) continue;
                colorMojiArray[k] = w.colour;
                sizeMojiArray[k] = w.size;
            }
        }
    }
}

void TextWrite::writeStart() {
    if (startFlg) return;
    machiMax = defMachi;
    // Starting the count at the full wait lets the first character appear on the first writeLoop
    // call.
    machiCnt = defMachi;
    startFlg = 1;
}

void TextWrite::openLine() {
    if (++lineNum > lineMax) {
        lineNum = lineMax;
        lineArray.erase(lineArray.begin() + 1);
    }
    lineArray.resize(lineNum + 1);
    lineArray[lineNum].clear();
}

std::string TextWrite::charMarkup(std::size_t index) const {
    const std::string ch = rt::escapeHtml(rt::utf8::encode(retArray[index]));
    const std::string& colour = colorMojiArray[index];
    if (colour.empty()) return ch;
    std::string out = "<FONT COLOR=\"" + colour + "\"";
    if (sizeMojiArray[index] > 0) out += " SIZE=\"" + std::to_string(sizeMojiArray[index]) + "\"";
    return out + ">" + ch + "</FONT>";
}

bool TextWrite::overflows(const std::string& markup) const {
    duumyTextField->setHtmlText(tagStart + lineArray[lineNum] + markup + tagEnd);
    return duumyTextField->textWidth() > duumyTextField->fieldWidth() - 3;
}

void TextWrite::showLines() {
    std::string html = tagStart;
    for (int i = 1; i <= lineNum; ++i) {
        if (i > 1) html += "<br>";
        html += lineArray[i];
    }
    html += tagEnd;
    // While textAllWrite runs, the markup is only kept aside, so the field is set once at the end
    // rather than for each character.
    if (allWriteFlg) allWriteStr = std::move(html);
    else if (targetTextField) targetTextField->setHtmlText(html);
}

int TextWrite::writeLoop() {
    if (pauseFlg || !startFlg) return PROCESS_NOT_STARTED;
    if (delayFlg) {
        // With delayMax 5, four calls answer that the writer is waiting and the fifth ends it;
        // calls after that return PROCESS_NOT_STARTED.
        if (++delayCnt >= delayMax) {
            startFlg = 0;
            delayFlg = 0;
            return PROCESS_OUTPUT_END;
        }
        return PROCESS_WAIT_AFTER_OUTPUT;
    }
    for (;;) {
        if (mojiCnt >= retArray.size()) {
            delayFlg = 1;
            delayCnt = 0;
            return PROCESS_WAIT_AFTER_OUTPUT;
        }
        if (++machiCnt < machiMax) return PROCESS_OUTPUTTING;
        machiCnt = 0;
        const char32_t c = retArray[mojiCnt];
        if (c == LINE_BREAK) {
            machiMax = kaiMachiCnt > 0 ? kaiMachiCnt : defMachi;
            // A line is normally opened by its first visible character. Two breaks in a row have
            // no such character between them, so the empty line is opened here.
            if (mojiCnt + 1 < retArray.size() && retArray[mojiCnt + 1] == LINE_BREAK) openLine();
            showLines();
            ++mojiCnt;
            kaiCnt = 0;
            return PROCESS_OUTPUTTING;
        }
        if (auto h = machiDummyArray.find(c); h != machiDummyArray.end()) {
            // With a speed of 1 and a pause of 10, machiMax is 11. The next pass of this loop
            // counts 1, so the following character comes ten calls later.
            machiMax = nextWait(h->second);
            ++mojiCnt;
            continue;
        }
        if (kaiCnt == 0) openLine();
        const std::string markup = charMarkup(mojiCnt);
        // A character wider than the field goes on a line of its own rather than wrapping for ever.
        if (kaiCnt > 0 && overflows(markup)) {
            // The character is not used up: a later pass takes it again and opens a new line for
            // it, within this call when machiMax is 1.
            kaiCnt = 0;
            continue;
        }
        lineArray[lineNum] += markup;
        showLines();
        const auto extra = machiArray.find(c);
        machiMax = nextWait(extra == machiArray.end() ? 0 : extra->second);
        ++mojiCnt;
        ++kaiCnt;
        return PROCESS_OUTPUTTING;
    }
}

void TextWrite::textAllWrite() {
    if (!startFlg || delayFlg) return;
    allWriteFlg = true;
    allWriteStr.clear();
    for (;;) {
        // Waits between characters are run through without delay; the pause after the last one is
        // left to later writeLoop calls.
        const int r = writeLoop();
        // A paused writer steps no further: stop rather than spin.
        if (r == PROCESS_NOT_STARTED || r == PROCESS_WAIT_AFTER_OUTPUT || r == PROCESS_OUTPUT_END) break;
    }
    allWriteFlg = false;
    if (!allWriteStr.empty() && targetTextField) targetTextField->setHtmlText(allWriteStr);
}

std::string TextWrite::getLastChar() const {
    if (!startFlg || delayFlg || mojiCnt >= retArray.size()) return "";
    const char32_t c = retArray[mojiCnt];
    // Returns the character the next writeLoop call will take up, not one already written. It is
    // empty while more waiting remains.
    if (c == LINE_BREAK || machiCnt < machiMax - 1) return "";
    return rt::utf8::encode(c);
}

// Stops without reporting an end. The position is kept, so writeStart would go on from the same
// character.
void TextWrite::mati_kesi() {
    startFlg = 0;
    delayFlg = 0;
    delayCnt = 0;
}

void TextWrite::_remove() {
    retArray.clear();
    colorMojiArray.clear();
    sizeMojiArray.clear();
    lineArray.assign(1, std::string());
    machiArray.clear();
    machiDummyArray.clear();
    colourWords.clear();
    if (targetTextField) targetTextField->setText("");
    if (duumyTextField) duumyTextField->setText("");
    targetTextField.reset();
    duumyTextField.reset();
    startFlg = 0;
}

}  // namespace mofu
