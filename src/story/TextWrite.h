#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class TextField;
}

namespace mofu {

// A typewriter bound to one rich-text field: a set number of frames per character, its own wrapping at
// the field's width less 3, the oldest line rolled away once the field is full, registered words shown
// in their colours, characters after which the writing pauses, hidden pause characters and a short pause
// after the last character. The user calls writeLoop once a frame.
//
// Lines are measured as the field lays them out, through an unshown twin of the field; the markup around
// the text is the field's own, read back around one character.
class TextWrite {
public:
    // Step results.
    static constexpr int PROCESS_NOT_STARTED = 0;
    static constexpr int PROCESS_OUTPUTTING = 1;
    static constexpr int PROCESS_WAIT_AFTER_OUTPUT = 2;
    static constexpr int PROCESS_OUTPUT_END = 3;
    // The writer's own line break; every line feed and carriage return of an added text becomes one.
    static constexpr char32_t LINE_BREAK = U'\u0398';

    explicit TextWrite(std::shared_ptr<rt::TextField> field, int fps = 24);

    void clearText();
    void clearColor();
    void setColor(std::string_view word, std::string_view colour, int size = 0);
    void setFontSize(int size);
    void setDefaultFontSize() { setFontSize(defFontSize); }
    void addText(std::string_view text, bool newLine = true);
    void writeStart();
    void writePause() { pauseFlg = 1; }
    void writeResume() { pauseFlg = 0; }
    bool isPause() const { return pauseFlg != 0; }
    void setWriteSpeed(int frames) { defMachi = frames < 1 ? 1 : frames; }
    void setMachi(std::string_view character, int frames);
    void setMachiNoDisp(std::string_view character, int frames);
    void setMachiKai(int frames) { kaiMachiCnt = frames; }
    void setOwariMachi(double seconds);
    int writeLoop();
    void textAllWrite();
    bool isStart() const { return startFlg != 0; }
    int getEndDelay() const { return delayFlg; }
    std::string getLastChar() const;
    void mati_kesi();
    void _remove();

    int lineMax = 1;
    int lineNum = 0;
    int defFontSize = 24;
    int now_size = 24;
    std::string tagStart, tagEnd;

private:
    struct ColourWord {
        std::u32string chars;
        std::string colour;
        int size = 0;
    };

    void measureLines();
    void colourNewText(std::size_t from);
    void openLine();
    std::string charMarkup(std::size_t index) const;
    bool overflows(const std::string& markup) const;
    void showLines();
    int nextWait(int extra) const { return extra > 0 ? extra + defMachi : defMachi; }
    bool hidden(char32_t c) const { return machiDummyArray.count(c) != 0; }

    std::shared_ptr<rt::TextField> targetTextField;
    std::shared_ptr<rt::TextField> duumyTextField;
    // Index 0 is unused: lines count from 1.
    std::vector<std::string> lineArray{std::string()};
    std::u32string retArray;
    std::vector<std::string> colorMojiArray;
    std::vector<int> sizeMojiArray;
    std::size_t mojiCnt = 0;
    int kaiCnt = 0;
    int defMachi = 1;
    int machiCnt = 0, machiMax = 0;
    int kaiMachiCnt = 0;
    std::map<char32_t, int> machiArray, machiDummyArray;
    // In registration order: a word registered before keeps its first colour.
    std::vector<ColourWord> colourWords;
    int startFlg = 0, pauseFlg = 0;
    int delayFlg = 0, delayCnt = 0, delayMax = 5;
    int fps_ = 24;
    bool allWriteFlg = false;
    std::string allWriteStr;
};

}  // namespace mofu
