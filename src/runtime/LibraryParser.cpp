/*
 * Reads symbol library files written in JSON and turns definitions into checked SymbolDef objects.
 * readLibraryFile streams the text through TapeBuilder onto one JsonTape and returns, per symbol,
 * a SymbolSource that shares the tape and marks where the definition starts. parseSymbol later
 * walks that spot through Node views, sorting an object's keys into slots before checking and
 * storing them. It merges nothing itself: for a symbol built on the template that likeOf names,
 * deriveSource must first lay the two over each other as JSON and write a fresh tape, which
 * parseSymbol then reads in the same way.
 */
#include "runtime/LibraryParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "runtime/SymbolLibrary.h"
#include "runtime/TextFormat.h"

namespace rt {

// A library file's JSON as one flat list of values in document order. A container records where its
// last descendant ends, so a walk steps over a whole child at once; an object's members are each a key
// then its value; texts and keys lie end to end in one string. A file costs a handful of allocations
// where a tree of values costs one per object, array and long text.
class JsonTape {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Key, Object, Array };
    // The text {"a":[1,2]} becomes five tokens: 0 Object (end 5, count 1), 1 Key (end 2), 2 Array
    // (end 5, count 2), 3 Number (end 4), 4 Number (end 5). The value of a key therefore sits at
    // the key's index plus one, and jumping from a value to its end lands on the next sibling.
    struct Token {
        Kind kind = Kind::Null;
        bool flag = false;        // a Bool's value
        std::uint32_t end = 0;    // one past the last token of this value
        // An object counts its members here, not its tokens, so a key and its value add one
        // together. Scalars and keys leave it at 0.
        std::uint32_t count = 0;  // a container's members or items
        std::uint32_t textAt = 0, textSize = 0;  // a String's or a Key's place in `texts`
        double number = 0;
    };
    std::vector<Token> tokens;
    std::string texts;

    // The view points into `texts`, so it is good only while the tape lives and nothing more is
    // appended. Tokens keep offsets rather than views because appending can move the string's
    // storage.
    std::string_view textOf(const Token& t) const { return std::string_view(texts).substr(t.textAt, t.textSize); }
    void setText(Token& t, std::string_view text) {
        t.textAt = static_cast<std::uint32_t>(texts.size());
        t.textSize = static_cast<std::uint32_t>(text.size());
        texts.append(text);
    }
};

namespace {

using json = nlohmann::ordered_json;
using Kind = JsonTape::Kind;

// A value on a tape; empty (false) when a key was not found.
class Node {
public:
    // A Node is a borrowed pointer and an index, cheap to copy, and does not keep the tape alive:
    // whoever walks one must hold the SymbolSource or the tape meanwhile.
    Node() = default;
    Node(const JsonTape* tape, std::uint32_t at) : tape_(tape), at_(at) {}
    // True means the key was present, whatever its value. A JSON null is still a true Node, so
    // "x": null reaches number() and fails there instead of counting as left out.
    explicit operator bool() const { return tape_ != nullptr; }

    // The kind tests and the accessors below read the token through the tape pointer, so an empty
    // Node must be ruled out with the bool test before calling them.
    bool is_object() const { return kind() == Kind::Object; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_number() const { return kind() == Kind::Number; }
    bool is_boolean() const { return kind() == Kind::Bool; }
    double number() const { return token().number; }
    bool boolean() const { return token().flag; }
    std::string_view str() const { return tape_->textOf(token()); }
    std::size_t size() const { return token().count; }
    bool empty() const { return size() == 0; }

    // The items of an array, or the members of an object (each a key and its value), in order.
    class Items;
    class Members;
    Items items() const;
    Members members() const;
    // Walks the items from the front, since their sizes differ and no index is kept. Fine for the
    // pairs read here; to visit a whole array use items().
    Node at(std::size_t index) const;   // an array's item
    Node find(std::string_view key) const;  // an object's member, or an empty node

    const JsonTape* tape() const { return tape_; }
    std::uint32_t index() const { return at_; }
    const JsonTape::Token& token() const { return tape_->tokens[at_]; }
    std::uint32_t end() const { return token().end; }

private:
    Kind kind() const { return token().kind; }
    const JsonTape* tape_ = nullptr;
    std::uint32_t at_ = 0;
};

struct Member {
    std::string_view key;
    Node value;
};

class Node::Items {
public:
    class iterator {
    public:
        iterator(const JsonTape* t, std::uint32_t at) : t_(t), at_(at) {}
        Node operator*() const { return {t_, at_}; }
        iterator& operator++() {
            // The end of an item is the start of the next one, so a nested array or object is
            // stepped over in one move however much it holds.
            at_ = t_->tokens[at_].end;
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

    private:
        const JsonTape* t_;
        std::uint32_t at_;
    };
    // The first child directly follows its container. For an empty container that index already
    // equals end(), and for any other kind of value the range is made to start at end(), so in
    // both cases the loop body never runs.
    Items(Node n, bool any) : n_(n), begin_(any ? n.index() + 1 : n.end()) {}
    iterator begin() const { return {n_.tape(), begin_}; }
    iterator end() const { return {n_.tape(), n_.end()}; }

private:
    Node n_;
    std::uint32_t begin_;
};

class Node::Members {
public:
    class iterator {
    public:
        iterator(const JsonTape* t, std::uint32_t at) : t_(t), at_(at) {}
        Member operator*() const { return {t_->textOf(t_->tokens[at_]), Node(t_, at_ + 1)}; }
        iterator& operator++() {
            // Here at_ stands on a key. The end of the value after it is the next member's key, or
            // the end of the object.
            at_ = t_->tokens[at_ + 1].end;
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

    private:
        const JsonTape* t_;
        std::uint32_t at_;
    };
    Members(Node n, bool any) : n_(n), begin_(any ? n.index() + 1 : n.end()) {}
    iterator begin() const { return {n_.tape(), begin_}; }
    iterator end() const { return {n_.tape(), n_.end()}; }

private:
    Node n_;
    std::uint32_t begin_;
};

// Of any other kind of value, an empty range.
Node::Items Node::items() const { return Items(*this, is_array()); }
Node::Members Node::members() const { return Members(*this, is_object()); }

Node Node::at(std::size_t index) const {
    for (const Node item : items())
        if (index-- == 0) return item;
    return {};
}

Node Node::find(std::string_view key) const {
    Node found;
    for (const Member m : members())
        if (m.key == key) found = m.value;  // the last of a repeated key, as a look-up of every key finds
    return found;
}

// Borrows the tape from the source, which must therefore outlive the Node and the views taken from
// it.
Node nodeOf(const SymbolSource& s) { return {s.tape.get(), s.at}; }

// What a message names, in up to three pieces joined only when a check fails: the checks of a good
// library build no text.
struct Label {
    // These are views, so the pieces must outlive the Label. Passing a Label built from a
    // temporary string is fine within one call expression, while a Label kept in a variable needs
    // pieces that stay put, such as a key on the tape.
    std::string_view a, b, c;
    Label(const char* s) : a(s) {}
    Label(const std::string& s) : a(s) {}
    Label(std::string_view x, std::string_view y, std::string_view z = {}) : a(x), b(y), c(z) {}
    std::string str() const { return std::string(a).append(b).append(c); }
};

// Where a message points: the file, the symbol and, inside it, a child by its place or its name.
class Where {
public:
    // Stores pointers to the caller's strings, not copies. The file, the symbol and any child name
    // given later must outlive this object and stay unchanged.
    Where(const std::string& file, const std::string& symbol) : file_(&file), symbol_(&symbol) {}
    Where child(std::size_t index) const {
        Where w = *this;
        // Stored one higher than the list position so that 0 can mean no child. The first child of
        // a list is reported as child #1.
        w.index_ = index + 1;
        return w;
    }
    Where child(const std::string& name) const {
        Where w = *this;
        w.name_ = &name;
        return w;
    }
    [[noreturn]] void fail(const std::string& what) const {
        std::string m = *file_ + ": symbol \"" + *symbol_ + "\"";
        if (name_) m += ": child \"" + *name_ + "\"";
        else if (index_) m += ": child #" + std::to_string(index_);
        throw LibraryError(m + ": " + what);
    }
    // Takes what failed and how it failed separately, so the text is joined here, on the failing
    // path, rather than at each check.
    [[noreturn]] void fail(const Label& what, std::string_view tail) const { fail(what.str().append(tail)); }

private:
    const std::string* file_;
    const std::string* symbol_;
    std::size_t index_ = 0;
    const std::string* name_ = nullptr;
};

// The values of an object's keys by their place in `keys`, found in one pass; an unknown key fails.
template <std::size_t N>
using Slots = std::array<Node, N>;

template <std::size_t N>
Slots<N> slotsOf(Node obj, const std::array<std::string_view, N>& keys, const Where& w, std::string_view what) {
    Slots<N> at{};
    // A repeated key overwrites its slot, so the last one wins, as in Node::find. Document order
    // is lost on purpose: callers read the slots in the order their own checks need.
    for (const Member m : obj.members()) {
        // The size test has to come first in the search below: table keys are not empty, so an
        // empty key from the file fails on size and its first letter is never read.
        std::size_t i = 0;
        // The first letter rules out most keys before a full compare.
        while (i < N && (keys[i].size() != m.key.size() || keys[i][0] != m.key[0] || keys[i] != m.key)) ++i;
        if (i == N) w.fail(std::string(what) + "unknown key \"" + std::string(m.key) + "\"");
        at[i] = m.value;
    }
    return at;
}

double number(Node v, const Where& w, const Label& what) {
    if (!v.is_number()) w.fail(what, " must be a number");
    double d = v.number();
    if (!std::isfinite(d)) w.fail(what, " must be a finite number");
    return d;
}

int whole(Node v, const Where& w, const Label& what) {
    // The bound of 1e9 keeps the cast inside the range of a 32-bit int. A number written as 3.0
    // passes, 2.5 is refused, and negative values pass, so callers needing a lower limit test it
    // themselves.
    double d = number(v, w, what);
    if (d != std::floor(d) || std::abs(d) > 1e9) w.fail(what, " must be a whole number");
    return static_cast<int>(d);
}

bool boolean(Node v, const Where& w, const Label& what) {
    if (!v.is_boolean()) w.fail(what, " must be true or false");
    return v.boolean();
}

std::string_view text(Node v, const Where& w, const Label& what) {
    if (!v.is_string()) w.fail(what, " must be a text");
    return v.str();
}

std::uint32_t color(Node v, const Where& w, const Label& what) {
    // Two different failures can surface here: text() refuses a value that is not a string, and
    // the check below refuses a string that parseColor cannot read.
    auto c = parseColor(text(v, w, what));
    if (!c) w.fail(what, " must be a colour \"#RRGGBB\"");
    return *c;
}

std::vector<double> numbers(Node v, const Where& w, const Label& what, std::size_t count, bool atLeast = false) {
    // The length is settled before any item is read, so callers may index the result up to `count`
    // - 1 without checking again.
    if (!v.is_array() || (atLeast ? v.size() < count : v.size() != count))
        w.fail(what, " must be a list of " + std::string(atLeast ? "at least " : "") + std::to_string(count) + " numbers");
    std::vector<double> out;
    out.reserve(v.size());
    for (const Node x : v.items()) out.push_back(number(x, w, what));
    return out;
}

void checkFrame(int f, int frames, const Where& w, const Label& what) {
    // Frames count from 1 and both ends are allowed: with 10 frames, 1 and 10 pass while 0 and 11
    // fail.
    if (f < 1 || f > frames) w.fail(what, " " + std::to_string(f) + " is outside frames 1.." + std::to_string(frames));
}

int frameKey(std::string_view key, int frames, const Where& w, const char* what) {
    // Digits alone are let through, so signs, blanks and fractions are refused. With at most nine
    // of them the largest value is 999999999, which keeps std::stoi from overflowing and throwing
    // something other than a LibraryError. Leading zeros are allowed: "007" is frame 7.
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 9)
        w.fail(std::string(what) + " \"" + std::string(key) + "\" is not a frame number");
    int f = std::stoi(std::string(key));
    checkFrame(f, frames, w, what);
    return f;
}

FrameAction parseAction(const std::string& s, int frames, const Where& w) {
    FrameAction a;
    // Returns the action as constructed, so this relies on FrameAction's default kind being the
    // one for stopping.
    if (s == "stop") return a;
    if (s == "play") {
        a.kind = FrameAction::Kind::Play;
        return a;
    }
    if (s == "removeSelf") {
        a.kind = FrameAction::Kind::RemoveSelf;
        return a;
    }
    auto colon = s.find(':');
    // With no colon, find gives npos and the verb is the whole string, which the tests below then
    // refuse. Only the first colon splits, so "call:a:b" has the name "a:b".
    std::string verb = s.substr(0, colon);
    if (colon != std::string::npos && (verb == "call" || verb == "sound")) {
        a.kind = verb == "call" ? FrameAction::Kind::Call : FrameAction::Kind::Sound;
        a.name = s.substr(colon + 1);
        if (a.name.empty()) w.fail("action \"" + s + "\" has no name");
        return a;
    }
    if (colon == std::string::npos || (verb != "gotoAndStop" && verb != "gotoAndPlay"))
        w.fail("unknown action \"" + s + "\" (stop, play, removeSelf, gotoAndStop:<frame|label>, gotoAndPlay:<frame|label>, "
               "call:<script>, sound:<effect>)");
    a.kind = verb == "gotoAndStop" ? FrameAction::Kind::GotoAndStop : FrameAction::Kind::GotoAndPlay;
    std::string target = s.substr(colon + 1);
    if (target.empty()) w.fail("action \"" + s + "\" has no target");
    // One to nine digits are a frame number, checked at once: "gotoAndStop:12" jumps to frame 12.
    // Anything else, a run of ten digits included, is kept as a label and compared with the
    // symbol's labels at the end of parseSymbol. A label named "12" therefore cannot be reached by
    // an action.
    if (target.find_first_not_of("0123456789") == std::string::npos && target.size() < 10) {
        a.frame = std::stoi(target);
        checkFrame(a.frame, frames, w, Label("action \"", s, "\": frame"));
    } else {
        a.label = target;
    }
    return a;
}

// The looks every object kind takes, first in each kind's list of keys so their places are shared.
enum Look : std::size_t { kX, kY, kScale, kScaleX, kScaleY, kRotation, kAlpha, kVisible, kTint, kBrightness, kColorTransform, kLooks };
// The order must match the Look enum, because the enum value is used as the index of the key's
// slot.
constexpr std::array<std::string_view, kLooks> kLookKeys = {"x",        "y",     "scale",   "scaleX", "scaleY",        "rotation",
                                                            "alpha",    "visible", "tint", "brightness", "colorTransform"};

// Puts the shared keys at 0 to 10 and the kind's own from 11 (kLooks) on. An enum that continues
// from kLooks in the same order as `more` then names the right slots.
template <std::size_t N>
constexpr std::array<std::string_view, kLooks + N> withLooks(const std::array<std::string_view, N>& more) {
    std::array<std::string_view, kLooks + N> all{};
    for (std::size_t i = 0; i < kLooks; ++i) all[i] = kLookKeys[i];
    for (std::size_t i = 0; i < N; ++i) all[kLooks + i] = more[i];
    return all;
}

// At most one of tint ["#RRGGBB", amount], brightness (-1..1) or colorTransform [rm, gm, bm, ro, go, bo].
template <std::size_t N>
std::optional<ColorTransform> parseColour(const Slots<N>& at, const Where& w, std::string_view what) {
    // Presence is counted before any value is read, so giving two of the three is reported as such
    // even if one of them is malformed too.
    int given = bool(at[kTint]) + bool(at[kBrightness]) + bool(at[kColorTransform]);
    if (given == 0) return std::nullopt;
    if (given > 1) w.fail(Label(what, "takes one of tint, brightness, colorTransform"), "");
    if (const Node t = at[kTint]) {
        if (!t.is_array() || t.size() != 2) w.fail(Label(what, "tint must be [\"#RRGGBB\", amount]"), "");
        std::uint32_t c = color(t.at(0), w, Label(what, "tint colour"));
        double a = number(t.at(1), w, Label(what, "tint amount"));
        if (a < 0 || a > 1) w.fail(Label(what, "tint amount must lie in 0..1"), "");
        // Blends towards the colour: each channel keeps 1 - a of itself and gains a of the tint.
        // ["#FF0000", 0.25] gives multipliers of 0.75, a red offset of 255 * 0.25 = 63.75 and
        // offsets of 0 for green and blue.
        return ColorTransform(1 - a, 1 - a, 1 - a, 1, ((c >> 16) & 0xFF) * a, ((c >> 8) & 0xFF) * a, (c & 0xFF) * a, 0);
    }
    if (const Node v = at[kBrightness]) {
        double b = number(v, w, Label(what, "brightness"));
        if (b < -1 || b > 1) w.fail(Label(what, "brightness must lie in -1..1"), "");
        // Brightening blends towards white, darkening towards black. With 0.5 the multipliers are
        // 0.5 and the offsets 127.5, so full white stays at 255; with -0.5 the multipliers are
        // again 0.5 but nothing is added. At 0 the result leaves the channels as they are.
        if (b >= 0) return ColorTransform(1 - b, 1 - b, 1 - b, 1, 255 * b, 255 * b, 255 * b, 0);
        return ColorTransform(1 + b, 1 + b, 1 + b, 1);
    }
    auto n = numbers(at[kColorTransform], w, Label(what, "colorTransform"), 6);
    return ColorTransform(n[0], n[1], n[2], 1, n[3], n[4], n[5], 0);
}

template <std::size_t N>
KeyValues parseLooks(const Slots<N>& at, const Where& w, std::string_view what) {
    KeyValues k;
    if (at[kX]) k.x = number(at[kX], w, Label(what, "x"));
    if (at[kY]) k.y = number(at[kY], w, Label(what, "y"));
    // The common scale goes first so that a single axis can override it wherever it stands in the
    // file: scale 2 with scaleY 3 gives 2 across and 3 down. Fields whose keys are absent keep the
    // defaults of KeyValues.
    if (at[kScale]) k.scaleX = k.scaleY = number(at[kScale], w, Label(what, "scale"));
    if (at[kScaleX]) k.scaleX = number(at[kScaleX], w, Label(what, "scaleX"));
    if (at[kScaleY]) k.scaleY = number(at[kScaleY], w, Label(what, "scaleY"));
    if (at[kRotation]) k.rotation = number(at[kRotation], w, Label(what, "rotation"));
    if (at[kAlpha]) k.alpha = number(at[kAlpha], w, Label(what, "alpha"));
    if (at[kVisible]) k.visible = boolean(at[kVisible], w, Label(what, "visible"));
    k.color = parseColour(at, w, what);
    return k;
}

KeyValues parseKey(std::string_view frame, Node v, const Where& w) {
    static constexpr auto kKeys = withLooks(std::array<std::string_view, 1>{"ease"});
    // The name of the keyframe starts each message. A colon is added for unknown keys and a space
    // for bad values, which gives texts such as "keys 5 x must be a number".
    const std::string what = "keys " + std::string(frame);
    if (!v.is_object()) w.fail(what + " must be an object");
    const auto at = slotsOf(v, kKeys, w, what + ": ");
    KeyValues k = parseLooks(at, w, what + " ");
    // ease is the one key added after the shared looks, so its slot is the first past them.
    if (const Node ease = at[kLooks]) {
        const std::string_view e = text(ease, w, Label(what, " ease"));
        if (e == "linear") k.ease = Ease::Linear;
        else if (e == "easeIn") k.ease = Ease::EaseIn;
        else if (e == "easeOut") k.ease = Ease::EaseOut;
        else if (e == "easeInOut") k.ease = Ease::EaseInOut;
        else w.fail(what + " ease must be linear, easeIn, easeOut or easeInOut");
    }
    return k;
}

// A frame given as a number or a label name.
void parseFrameTarget(Node v, InstanceSetting& s, const Where& w, const Label& what) {
    if (v.is_string()) {
        // A string is always a label here, even when it is all digits, unlike the target of a goto
        // action.
        s.frameLabel = v.str();
        if (s.frameLabel.empty()) w.fail(what, " label is empty");
    } else {
        s.frame = whole(v, w, what);
        // Only the lower limit can be tested: the frame belongs to the symbol being placed, and
        // this function is not given its frame count.
        if (s.frame < 1) w.fail(what, " must be at least 1");
    }
}

InstanceSetting parseSetting(std::string_view path, Node v, const Where& w) {
    // Counting goes on from kLooks, in the order of the names listed below. Adding a key means
    // adding it at the same position in both.
    enum : std::size_t { kText = kLooks, kHtml, kFrame, kStop };
    static constexpr auto kKeys = withLooks(std::array<std::string_view, 4>{"text", "html", "frame", "stop"});
    InstanceSetting s;
    s.where = path;
    s.path = partNames(path);
    // An empty part would name no instance, so the path is refused before its value is looked at.
    if (std::find(s.path.begin(), s.path.end(), "") != s.path.end())
        w.fail("set \"" + std::string(path) + "\": a path of instance names joined by \".\"");
    // The short form: "title": "Hi" means the same as "title": {"text": "Hi"}, without looks or a
    // frame.
    if (v.is_string()) {
        s.text = v.str();
        return s;
    }
    const std::string what = "set \"" + std::string(path) + "\"";
    if (!v.is_object()) w.fail(what + " must be a text or an object");
    const auto at = slotsOf(v, kKeys, w, what + ": ");
    if (at[kText]) s.text = text(at[kText], w, Label(what, " text"));
    if (at[kHtml]) s.html = text(at[kHtml], w, Label(what, " html"));
    if (s.text && s.html) w.fail(what + " takes text or html, not both");
    if (at[kFrame]) parseFrameTarget(at[kFrame], s, w, Label(what, " frame"));
    if (at[kStop]) s.stop = boolean(at[kStop], w, Label(what, " stop"));
    s.looks = parseLooks(at, w, what + " ");
    return s;
}

TextSpec parseText(Node v, const Where& w) {
    // The values index kKeys below, so both lists must keep the same order. A comment is accepted
    // as a known key but never read.
    enum : std::size_t { kW, kH, kSize, kColor, kFont, kAlign, kBold, kMultiline, kWrap, kHtml, kInput, kSelectable, kMouse,
                         kAutoSize, kValue, kComment, kCount };
    static constexpr std::array<std::string_view, kCount> kKeys = {"w", "h", "size", "color", "font", "align", "bold", "multiline",
                                                                   "wrap", "html", "input", "selectable", "mouse", "autoSize",
                                                                   "value", "comment"};
    if (!v.is_object()) w.fail("text must be an object");
    const auto at = slotsOf(v, kKeys, w, "text: ");
    TextSpec t;
    if (at[kW]) t.width = number(at[kW], w, "text w");
    if (at[kH]) t.height = number(at[kH], w, "text h");
    if (at[kSize]) t.size = whole(at[kSize], w, "text size");
    // Tested whether or not the key was given, so the default size is held to the same rule.
    if (t.size < 1) w.fail("text size must be at least 1");
    if (at[kColor]) t.color = color(at[kColor], w, "text color");
    if (at[kFont]) t.font = text(at[kFont], w, "text font");
    if (at[kAlign]) {
        t.align = text(at[kAlign], w, "text align");
        if (t.align != "left" && t.align != "center" && t.align != "right") w.fail("text align must be left, center or right");
    }
    if (at[kBold]) t.bold = boolean(at[kBold], w, "text bold");
    if (at[kMultiline]) t.multiline = boolean(at[kMultiline], w, "text multiline");
    if (at[kWrap]) t.wordWrap = boolean(at[kWrap], w, "text wrap");
    if (at[kHtml]) t.html = boolean(at[kHtml], w, "text html");
    if (at[kInput]) t.input = boolean(at[kInput], w, "text input");
    if (at[kSelectable]) t.selectable = boolean(at[kSelectable], w, "text selectable");
    if (at[kMouse]) t.mouseEnabled = boolean(at[kMouse], w, "text mouse");
    if (at[kAutoSize]) {
        t.autoSize = text(at[kAutoSize], w, "text autoSize");
        if (t.autoSize != "none" && t.autoSize != "left" && t.autoSize != "center" && t.autoSize != "right")
            w.fail("text autoSize must be none, left, center or right");
    }
    if (at[kValue]) t.value = text(at[kValue], w, "text value");
    return t;
}

BitmapSpec parseBitmap(Node v, const Where& w) {
    enum : std::size_t { kName, kW, kH, kSmoothing, kCount };
    static constexpr std::array<std::string_view, kCount> kKeys = {"name", "w", "h", "smoothing"};
    BitmapSpec b;
    // A bare string is short for an object holding just a name. Both forms meet at the check for
    // an empty name below.
    if (v.is_string()) {
        b.name = v.str();
    } else if (v.is_object()) {
        const auto at = slotsOf(v, kKeys, w, "bitmap: ");
        if (!at[kName]) w.fail("bitmap has no name");
        b.name = text(at[kName], w, "bitmap name");
        if (at[kW]) b.width = number(at[kW], w, "bitmap w");
        if (at[kH]) b.height = number(at[kH], w, "bitmap h");
        if (at[kSmoothing]) b.smoothing = boolean(at[kSmoothing], w, "bitmap smoothing");
    } else {
        w.fail("bitmap must be an asset name or an object");
    }
    if (b.name.empty()) w.fail("bitmap name is empty");
    return b;
}

ShapePart parseShapePart(Node v, const Where& w) {
    enum : std::size_t { kRect, kCircle, kEllipse, kPoly, kPath, kRadius, kFill, kFillAlpha, kLine, kLineAlpha, kLineWidth, kCaps,
                         kJoints, kComment, kCount };
    static constexpr std::array<std::string_view, kCount> kKeys = {"rect", "circle", "ellipse", "poly", "path", "radius", "fill",
                                                                   "fillAlpha", "line", "lineAlpha", "lineWidth", "caps", "joints",
                                                                   "comment"};
    if (!v.is_object()) w.fail("shape must be an object or a list of objects");
    const auto at = slotsOf(v, kKeys, w, "shape: ");
    ShapePart p;
    // Counts how many outlines are given. A later one overwrites kind and numbers, which does no
    // harm because any count but one fails before they are used.
    int kinds = 0;
    if (at[kRect]) p.kind = ShapePart::Kind::Rect, p.numbers = numbers(at[kRect], w, "shape rect", 4), ++kinds;
    if (at[kCircle]) p.kind = ShapePart::Kind::Circle, p.numbers = numbers(at[kCircle], w, "shape circle", 3), ++kinds;
    if (at[kEllipse]) p.kind = ShapePart::Kind::Ellipse, p.numbers = numbers(at[kEllipse], w, "shape ellipse", 4), ++kinds;
    // At least six numbers, which is three points, make a polygon; a path needs four, which is two
    // points. More are allowed, so odd counts such as seven get past this test and are refused by
    // the pair check below.
    if (at[kPoly]) p.kind = ShapePart::Kind::Polygon, p.numbers = numbers(at[kPoly], w, "shape poly", 6, true), ++kinds;
    if (at[kPath]) p.kind = ShapePart::Kind::Line, p.numbers = numbers(at[kPath], w, "shape path", 4, true), ++kinds;
    if (kinds != 1) w.fail("shape needs exactly one of rect, circle, ellipse, poly, path");
    if (p.numbers.size() % 2 != 0 && (p.kind == ShapePart::Kind::Polygon || p.kind == ShapePart::Kind::Line))
        w.fail("shape points must come in x, y pairs");
    if (at[kRadius]) {
        p.radius = number(at[kRadius], w, "shape radius");
        // Must be tested while the kind is still Rect, before the line below turns it into
        // RoundRect.
        if (p.kind != ShapePart::Kind::Rect) w.fail("shape radius is for rect only");
        p.kind = ShapePart::Kind::RoundRect;
    }
    if (at[kFill]) p.fill = color(at[kFill], w, "shape fill");
    if (at[kFillAlpha]) p.fillAlpha = number(at[kFillAlpha], w, "shape fillAlpha");
    if (at[kLine]) p.line = color(at[kLine], w, "shape line");
    if (at[kLineAlpha]) p.lineAlpha = number(at[kLineAlpha], w, "shape lineAlpha");
    if (at[kLineWidth]) p.lineWidth = number(at[kLineWidth], w, "shape lineWidth");
    if (at[kCaps]) {
        const std::string_view c = text(at[kCaps], w, "shape caps");
        if (c == "none") p.caps = CapsStyle::None;
        else if (c == "round") p.caps = CapsStyle::Round;
        else if (c == "square") p.caps = CapsStyle::Square;
        else w.fail("shape caps must be none, round or square");
    }
    if (at[kJoints]) {
        const std::string_view j = text(at[kJoints], w, "shape joints");
        if (j == "round") p.joints = JointStyle::Round;
        else if (j == "bevel") p.joints = JointStyle::Bevel;
        else if (j == "miter") p.joints = JointStyle::Miter;
        else w.fail("shape joints must be round, bevel or miter");
    }
    // A part with neither would draw nothing. An open path has no inside, so the next check leaves
    // it the line colour alone.
    if (!p.fill && !p.line) w.fail("shape needs a fill or a line colour");
    if (p.kind == ShapePart::Kind::Line && p.fill) w.fail("shape path is a line and takes no fill");
    return p;
}

ChildSpec parseChild(Node v, std::size_t index, int frames, const Where& sw) {
    enum : std::size_t { kName = kLooks, kSymbol, kText, kBitmap, kShape, kHitbox, kMouseEnabled, kMouseChildren, kMask, kFrames,
                         kKeysOf, kFrame, kStop, kSet, kComment, kCount };
    static constexpr auto kKeys = withLooks(std::array<std::string_view, std::size_t(kCount) - kLooks>{
        "name", "symbol", "text", "bitmap", "shape", "hitbox", "mouseEnabled", "mouseChildren", "mask", "frames", "keys", "frame",
        "stop", "set", "comment"});
    // Until a name is known, messages point at the child by its position in the list.
    Where w = sw.child(index);
    if (!v.is_object()) w.fail("must be an object");
    ChildSpec c;
    // Looked up ahead of the other keys so that later failures, an unknown key among them, can
    // name the child. From here on c.name must not change, because `w` points to it.
    if (const Node name = v.find("name")) {
        c.name = text(name, w, "name");
        w = sw.child(c.name);
    }
    const auto at = slotsOf(v, kKeys, w, "");
    // As with shapes, each kind found raises the count, and anything other than one is refused
    // after all five were looked at.
    int kinds = 0;
    if (at[kSymbol]) {
        c.kind = ChildSpec::Kind::Symbol, c.symbol = text(at[kSymbol], w, "symbol"), ++kinds;
        if (c.symbol.empty()) w.fail("symbol name is empty");
    }
    if (at[kText]) c.kind = ChildSpec::Kind::Text, c.text = parseText(at[kText], w), ++kinds;
    if (at[kBitmap]) c.kind = ChildSpec::Kind::Bitmap, c.bitmap = parseBitmap(at[kBitmap], w), ++kinds;
    if (const Node s = at[kShape]) {
        c.kind = ChildSpec::Kind::Shape, ++kinds;
        // One object and a list of objects both end up in the same vector, a lone object as its
        // single part.
        if (s.is_array()) {
            if (s.empty()) w.fail("shape list is empty");
            c.shape.reserve(s.size());
            for (const Node part : s.items()) c.shape.push_back(parseShapePart(part, w));
        } else {
            c.shape.push_back(parseShapePart(s, w));
        }
    }
    if (at[kHitbox]) {
        auto n = numbers(at[kHitbox], w, "hitbox", 4);
        c.kind = ChildSpec::Kind::HitBox, c.hitBox = {n[0], n[1], n[2], n[3]}, ++kinds;
    }
    if (kinds != 1) w.fail("needs exactly one of symbol, text, bitmap, shape, hitbox");
    if (at[kX]) c.x = number(at[kX], w, "x");
    if (at[kY]) c.y = number(at[kY], w, "y");
    if (at[kScale]) c.scaleX = c.scaleY = number(at[kScale], w, "scale");
    if (at[kScaleX]) c.scaleX = number(at[kScaleX], w, "scaleX");
    if (at[kScaleY]) c.scaleY = number(at[kScaleY], w, "scaleY");
    if (at[kRotation]) c.rotation = number(at[kRotation], w, "rotation");
    if (at[kAlpha]) c.alpha = number(at[kAlpha], w, "alpha");
    if (at[kVisible]) c.visible = boolean(at[kVisible], w, "visible");
    c.color = parseColour(at, w, "");
    if (at[kFrame] || at[kStop]) {
        if (c.kind != ChildSpec::Kind::Symbol) w.fail("frame and stop are for symbol instances");
        // Carries frame and stop of the instance itself: its path stays empty, and it goes in
        // ahead of the settings that `set` adds, which have paths.
        InstanceSetting self;
        if (at[kFrame]) parseFrameTarget(at[kFrame], self, w, "frame");
        if (at[kStop]) self.stop = boolean(at[kStop], w, "stop");
        c.settings.push_back(std::move(self));
    }
    if (const Node set = at[kSet]) {
        if (!set.is_object() || set.empty()) w.fail("set must be an object of path: setting");
        if (c.kind != ChildSpec::Kind::Symbol) w.fail("set is for symbol instances");
        for (const Member m : set.members()) c.settings.push_back(parseSetting(m.key, m.value, w));
    }
    if (at[kMouseEnabled]) c.mouseEnabled = boolean(at[kMouseEnabled], w, "mouseEnabled");
    if (at[kMouseChildren]) c.mouseChildren = boolean(at[kMouseChildren], w, "mouseChildren");
    // Kept as a name for now, since the masking child may come later in the list. parseSymbol
    // checks it once all children are read.
    if (at[kMask]) c.mask = text(at[kMask], w, "mask");
    if (const Node f = at[kFrames]) {
        if (!f.is_array() || f.size() != 2) w.fail("frames must be [first, last]");
        c.from = whole(f.at(0), w, "frames first");
        c.to = whole(f.at(1), w, "frames last");
        checkFrame(c.from, frames, w, "frames first");
        checkFrame(c.to, frames, w, "frames last");
        // Both ends belong to the span, so [3, 3] is valid and covers one frame.
        if (c.to < c.from) w.fail("frames last comes before frames first");
    }
    if (const Node k = at[kKeysOf]) {
        if (!k.is_object() || k.empty()) w.fail("keys must be an object of frame: values");
        for (const Member m : k.members()) {
            int f = frameKey(m.key, frames, w, "keys frame");
            // Keys that spell the same number, such as "5" and "05", meet in one entry, and the
            // later one replaces the earlier.
            c.keys[f] = parseKey(m.key, m.value, w);
        }
    }
    return c;
}

}  // namespace

std::shared_ptr<const SymbolDef> parseSymbol(const std::string& name, const SymbolSource& source, const std::string& file) {
    const Node v = nodeOf(source);
    enum : std::size_t { kFrames, kLabels, kActions, kChildren, kHitArea, kLike, kComment, kCount };
    static constexpr std::array<std::string_view, kCount> kKeys = {"frames", "labels", "actions", "children", "hitArea", "like", "comment"};
    Where w(file, name);
    if (name.empty()) w.fail("a symbol name is empty");
    if (!v.is_object()) w.fail("must be an object");
    const auto at = slotsOf(v, kKeys, w, "");
    auto def = std::make_shared<SymbolDef>();
    def->name = name;
    def->file = file;
    // Records the template's name and checks it, nothing more. The template's content is present
    // only if `source` came from deriveSource.
    if (at[kLike]) def->like = likeOf(source, name, file);
    // The frame count must be final before labels, actions and children are read, since their
    // frame numbers are checked against it. Reading from slots guarantees this wherever "frames"
    // stands in the file.
    if (at[kFrames]) def->frames = whole(at[kFrames], w, "frames");
    if (def->frames < 1) w.fail("frames must be at least 1");
    if (def->frames > limits::kMaxFrames) w.fail("frames must be at most " + std::to_string(limits::kMaxFrames));
    if (const Node l = at[kLabels]) {
        if (!l.is_object()) w.fail("labels must be an object of label: frame");
        def->labels.reserve(l.size());
        for (const Member m : l.members()) {
            if (m.key.empty()) w.fail("a label name is empty");
            const Label what("label \"", m.key, "\" frame");
            int f = whole(m.value, w, what);
            checkFrame(f, def->frames, w, what);
            def->labels.push_back({std::string(m.key), f});
        }
        // The stable sort orders labels by frame and lets those on the same frame keep their order
        // from the file.
        std::stable_sort(def->labels.begin(), def->labels.end(),
                         [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    }
    if (const Node a = at[kActions]) {
        if (!a.is_object()) w.fail("actions must be an object of frame: action");
        for (const Member m : a.members()) {
            int f = frameKey(m.key, def->frames, w, "actions frame");
            // Skipped before the entry is created below, so a cleared frame has no list at all
            // rather than an empty one.
            if (m.value.is_array() && m.value.empty()) continue;  // none: clears a template's actions
            // Appends to what the frame already has: the keys "1" and "01" both add to the list of
            // frame 1.
            auto& list = def->actions[f];
            if (m.value.is_string()) {
                list.push_back(parseAction(std::string(m.value.str()), def->frames, w));
            } else if (m.value.is_array()) {
                for (const Node s : m.value.items()) list.push_back(parseAction(std::string(text(s, w, "action")), def->frames, w));
            } else {
                w.fail("actions of frame " + std::string(m.key) + " must be an action or a list of actions");
            }
        }
    }
    if (const Node ch = at[kChildren]) {
        if (!ch.is_array()) w.fail("children must be a list");
        def->children.reserve(ch.size());
        std::size_t i = 0;
        for (const Node c : ch.items()) def->children.push_back(parseChild(c, i++, def->frames, w));
    }
    if (at[kHitArea]) {
        auto n = numbers(at[kHitArea], w, "hitArea", 4);
        def->hitArea = Rectangle{n[0], n[1], n[2], n[3]};
    }
    // Cross-checks within the symbol.
    for (const auto& [f, list] : def->actions)
        for (const auto& act : list) {
            bool jump = act.kind == FrameAction::Kind::GotoAndPlay || act.kind == FrameAction::Kind::GotoAndStop;
            // A jump to a frame number leaves the label empty and was checked when it was parsed,
            // so jumps by label remain to be looked up.
            if (jump && !act.label.empty() && !def->frameOfLabel(act.label))
                w.fail("action at frame " + std::to_string(f) + " goes to unknown label \"" + act.label + "\"");
        }
    for (const auto& c : def->children) {
        if (c.mask.empty()) continue;
        if (c.mask == c.name) w.child(c.name).fail("cannot mask itself");
        // Compared with all children, so a mask may stand before or after the child it masks.
        if (std::none_of(def->children.begin(), def->children.end(), [&](const ChildSpec& o) { return o.name == c.mask; }))
            w.child(c.name).fail("mask \"" + c.mask + "\" is not a child of the symbol");
    }
    return def;
}

namespace {

// Writes a file's tape from the parser's events, refusing the file as soon as it goes past a budget.
class TapeBuilder {
public:
    TapeBuilder(const std::string& file, std::string_view text) : file_(file), tape_(std::make_shared<JsonTape>()) {
        // The shipped files hold a value or key for every 10 bytes or so: room for them at once, so the
        // list seldom moves as it grows.
        tape_->tokens.reserve(text.size() / 8 + 16);
        // Decoded JSON text is never longer than its source, since quotes vanish and escapes
        // shrink, so this string is not reallocated while the file is read.
        tape_->texts.reserve(text.size());
    }
    std::shared_ptr<JsonTape> take() { return std::move(tape_); }

    // These handlers are called by nlohmann's SAX parser, which would stop on false. They always
    // return true and report trouble by throwing instead.
    bool null() {
        value(Kind::Null);
        return true;
    }
    bool boolean(bool b) {
        value(Kind::Bool).flag = b;
        return true;
    }
    bool number_integer(json::number_integer_t n) {
        // All numbers become doubles, so integers beyond 2^53 may be rounded. whole() turns them
        // back into ints within its own much smaller limits.
        value(Kind::Number).number = static_cast<double>(n);
        return true;
    }
    bool number_unsigned(json::number_unsigned_t n) {
        value(Kind::Number).number = static_cast<double>(n);
        return true;
    }
    bool number_float(json::number_float_t n, const std::string&) {
        value(Kind::Number).number = n;
        return true;
    }
    bool string(std::string& s) {
        // The reference from value() holds until the next token is pushed. Storing the text grows
        // `texts` alone, so it stays valid here.
        tape_->setText(value(Kind::String), s);
        return true;
    }
    bool binary(json::binary_t&) { return null(); }  // never in text
    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::Array); }
    bool key(std::string& k) {
        // JSON allows keys only inside an object, so there is an open container at this point.
        Open& o = open_.back();
        if (++o.keys > kMaxKeys) fail("an object holds more than " + std::to_string(kMaxKeys) + " keys");
        // Adding the running count for each key makes an object of n keys cost n(n+1)/2. One of
        // 2048 keys costs 2,098,176, within the budget of 4,194,304, while a second as large
        // brings the sum to 4,196,352 and is refused.
        if ((lookups_ += o.keys) > kMaxKeyLookups)
            fail("objects hold too many keys in all (more than " + std::to_string(kMaxKeyLookups) + " key lookups)");
        tape_->setText(push(Kind::Key), k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // Syntax errors and numbers out of range alike.
        fail(std::string("not valid JSON: ") + e.what());
    }

private:
    static constexpr int kMaxNesting = 64;  // JSON depth; symbols are far shallower
    // Keys are looked through when a derived symbol merges objects, so a cap keeps a huge object from
    // costing quadratic time there, and budgets for the whole file, checked as it is read, keep many
    // large objects from adding up. The shipped files use a few thousand of each.
    static constexpr int kMaxKeys = 2048;
    static constexpr long kMaxValues = 1L << 18;
    static constexpr long kMaxKeyLookups = 1L << 22;
    struct Open {
        std::uint32_t at;
        int keys = 0;
    };

    [[noreturn]] void fail(const std::string& what) const { throw LibraryError(file_ + ": " + what); }
    JsonTape::Token& push(Kind kind) {
        auto& tokens = tape_->tokens;
        const auto at = static_cast<std::uint32_t>(tokens.size());
        tokens.push_back({});
        tokens.back().kind = kind;
        // Already right for scalars and keys, which take one token. For a container it is a
        // placeholder until close() sets it.
        tokens.back().end = at + 1;
        return tokens.back();
    }
    // A value: counted, and counted in its container.
    JsonTape::Token& value(Kind kind) {
        // Tested before the value is stored: one inside 64 open containers is accepted, one inside
        // 65 refused. This also bounds the recursion of toJson and writeTape on tapes read from a
        // file.
        if (static_cast<int>(open_.size()) > kMaxNesting) fail("JSON nests deeper than " + std::to_string(kMaxNesting));
        if (++values_ > kMaxValues) fail("more than " + std::to_string(kMaxValues) + " JSON values");
        // Keys go through push() directly, so a member raises its object's count once, by its
        // value.
        if (!open_.empty()) ++tape_->tokens[open_.back().at].count;
        return push(kind);
    }
    bool open(Kind kind) {
        value(kind);
        // Remembers the index, not a reference, because the token list may move as the contents
        // are added.
        open_.push_back({static_cast<std::uint32_t>(tape_->tokens.size() - 1)});
        return true;
    }
    bool close() {
        // Everything pushed since the container opened belongs to it, so the current size is one
        // past its last descendant.
        tape_->tokens[open_.back().at].end = static_cast<std::uint32_t>(tape_->tokens.size());
        open_.pop_back();
        return true;
    }

    const std::string& file_;
    std::shared_ptr<JsonTape> tape_;
    std::vector<Open> open_;
    long values_ = 0, lookups_ = 0;
};

// A value on a tape as JSON, and back: derived symbols are merged as JSON, which only they pay for.
json toJson(Node n) {
    const auto& t = n.token();
    switch (t.kind) {
        case Kind::Bool: return t.flag;
        case Kind::Number: return t.number;
        case Kind::String:
        case Kind::Key: return std::string(n.str());
        case Kind::Object: {
            json out(json::value_t::object);
            // Assigning by key folds repeated keys into one: the last value wins and takes the
            // place of the first. This agrees with Node::find.
            for (const Member m : n.members()) out[std::string(m.key)] = toJson(m.value);
            return out;
        }
        case Kind::Array: {
            json out(json::value_t::array);
            for (const Node item : n.items()) out.push_back(toJson(item));
            return out;
        }
        case Kind::Null: break;
    }
    // A JSON null, the one kind that breaks out of the switch.
    return nullptr;
}

void writeTape(const json& v, JsonTape& tape) {
    const auto at = static_cast<std::uint32_t>(tape.tokens.size());
    tape.tokens.push_back({});
    // Looks the token up afresh on each use. The recursive calls push more tokens and may move the
    // list, which would leave a stored reference dangling.
    auto token = [&]() -> JsonTape::Token& { return tape.tokens[at]; };
    if (v.is_boolean()) {
        token().kind = Kind::Bool, token().flag = v.get<bool>();
    } else if (v.is_number()) {
        token().kind = Kind::Number, token().number = v.get<double>();
    } else if (v.is_string()) {
        token().kind = Kind::String, tape.setText(token(), v.get_ref<const std::string&>());
    } else if (v.is_object()) {
        // The kind and count are written before the contents, while `end` has to wait until the
        // recursion has added them all.
        token().kind = Kind::Object, token().count = static_cast<std::uint32_t>(v.size());
        for (auto it = v.begin(); it != v.end(); ++it) {
            JsonTape::Token key;
            key.kind = Kind::Key;
            // Taken before the key is pushed: with 7 tokens on the tape the key lands at index 7
            // and ends at 8, where its value begins.
            key.end = static_cast<std::uint32_t>(tape.tokens.size() + 1);
            tape.setText(key, it.key());
            tape.tokens.push_back(key);
            writeTape(it.value(), tape);
        }
    } else if (v.is_array()) {
        token().kind = Kind::Array, token().count = static_cast<std::uint32_t>(v.size());
        for (const auto& item : v) writeTape(item, tape);
    }
    token().end = static_cast<std::uint32_t>(tape.tokens.size());
}

}  // namespace

std::vector<std::pair<std::string, SymbolSource>> readLibraryFile(std::string_view text, const std::string& file) {
    TapeBuilder builder(file, text);
    // The result needs no test, since parse_error throws where the parser would otherwise return
    // false. Past this line the tape holds at least one token, with the document's root at index
    // 0.
    json::sax_parse(text.begin(), text.end(), &builder);
    std::shared_ptr<const JsonTape> tape = builder.take();
    const Node doc(tape.get(), 0);
    if (!doc.is_object()) throw LibraryError(file + ": the file must hold an object of symbol: definition");
    std::vector<std::pair<std::string, SymbolSource>> out;
    out.reserve(doc.size());
    for (const Member m : doc.members()) {
        if (m.key.rfind("//", 0) == 0) continue;  // a comment entry
        // Each source shares ownership of the tape, which lives until the last of them is gone.
        // The definition is not checked here, so a malformed one is reported only when it is
        // parsed.
        out.emplace_back(m.key, SymbolSource{tape, m.value.index()});
    }
    return out;
}

std::string likeOf(const SymbolSource& source, const std::string& symbol, const std::string& file) {
    const Node v = nodeOf(source);
    // Works on a definition not yet parsed, so its kind is tested first. One that is not an object
    // counts as having no template, and parseSymbol reports it.
    const Node like = v.is_object() ? v.find("like") : Node();
    if (!like) return {};
    Where w(file, symbol);
    std::string base(text(like, w, "like"));
    if (base.empty()) w.fail("like names no symbol");
    // Catches a symbol that names itself. Longer circles, such as A like B like A, cannot be seen
    // from a single symbol.
    if (base == symbol) w.fail("cannot be like itself");
    return base;
}

std::size_t childCount(const SymbolSource& source) {
    const Node v = nodeOf(source);
    const Node children = v.is_object() ? v.find("children") : Node();
    // Gives 0 instead of failing when children are missing or not a list; the complaint is left to
    // parseSymbol.
    return children && children.is_array() ? children.size() : 0;
}

namespace {

bool isKindKey(const std::string& k) {
    return k == "symbol" || k == "text" || k == "bitmap" || k == "shape" || k == "hitbox";
}

// A template child with the derived child's keys laid over it.
void overlayChild(json& base, const json& own) {
    // If the derived child states what it is, the template's other kinds must go. A template child
    // with "symbol" overlaid by one with "bitmap" would otherwise hold both and fail the test for
    // exactly one kind in parseChild.
    bool ownKind = false;
    for (auto it = own.begin(); it != own.end(); ++it) ownKind = ownKind || isKindKey(it.key());
    for (auto it = own.begin(); it != own.end(); ++it) {
        if (ownKind && isKindKey(it.key()))
            for (const char* k : {"symbol", "text", "bitmap", "shape", "hitbox"})
                if (k != it.key()) base.erase(k);
        // Taken after the erase, because ordered_json keeps members in a vector and erasing shifts
        // them. A key the template lacks is created as null, which fails the merge test and is
        // simply assigned.
        json& slot = base[it.key()];
        bool merge = (it.key() == "text" || it.key() == "set") && slot.is_object() && it.value().is_object();
        if (merge) {
            // Merges one level deep: for "set", a path given by the derived child replaces the
            // template's whole setting for that path, and other paths stay.
            for (auto m = it.value().begin(); m != it.value().end(); ++m) slot[m.key()] = m.value();
        } else {
            slot = it.value();
        }
    }
}

}  // namespace

namespace {

// Both are made for the merge alone, so their values move into the result.
json deriveJson(json base, json own) {
    json out = std::move(base);
    // The base's own template is dropped, not followed. A chain of templates must therefore be
    // merged from its root down, passing each result on as the next base.
    out.erase("like");
    if (!own.is_object()) return own;  // parseSymbol reports it
    for (auto it = own.begin(); it != own.end(); ++it) {
        const std::string& key = it.key();
        // A comment of the template stays in the result, while the derived one is left out. The
        // `like` is put back after the loop.
        if (key == "like" || key == "comment") continue;
        json& slot = out[key];
        if ((key == "labels" || key == "actions") && slot.is_object() && it.value().is_object()) {
            // The derived entry replaces the whole entry under the same key. A template with "1":
            // "stop" overlaid by "1": [] ends with the empty list, which parseSymbol reads as no
            // action on frame 1.
            for (auto m = it.value().begin(); m != it.value().end(); ++m) slot[m.key()] = m.value();
        } else if (key == "children" && slot.is_array() && it.value().is_array()) {
            // The template's children by name (the last of a repeated name, as a search from the front
            // finds): a derived symbol's child is laid over its namesake in one look-up.
            std::unordered_map<std::string, std::size_t> byName;
            // Maps names to positions instead of pointers, since appending children may move the
            // array's elements. Children without a text name are not entered and so are never
            // matched.
            auto index = [&](std::size_t i) {
                const json& b = slot[i];
                if (b.is_object() && b.contains("name") && b["name"].is_string()) byName[b["name"].get<std::string>()] = i;
            };
            for (std::size_t i = 0; i < slot.size(); ++i) index(i);
            for (json& child : it.value()) {
                json* match = nullptr;
                // A matched child keeps the template's place in the list and the rest are
                // appended: [bg, title] overlaid by [title, extra] gives bg, title, extra. Unnamed
                // children are always appended.
                if (child.is_object() && child.contains("name") && child["name"].is_string())
                    if (auto at = byName.find(child["name"].get<std::string>()); at != byName.end()) match = &slot[at->second];
                if (match) {
                    overlayChild(*match, child);
                } else {
                    slot.push_back(std::move(child));
                    // Entering the appended child too means that a later one of the same name in
                    // the derived list is laid over it instead of being added again.
                    index(slot.size() - 1);
                }
            }
        } else {
            // Anything else, such as frames or hitArea, is replaced as a whole. Moving leaves the
            // key in `own` and empties just its value, so the loop can go on.
            slot = std::move(it.value());
        }
    }
    // The result names the derived symbol's direct template, not the template's own, so
    // SymbolDef::like reports one step of the chain.
    if (own.contains("like")) out["like"] = std::move(own.at("like"));
    return out;
}

}  // namespace

SymbolSource deriveSource(const SymbolSource& base, const SymbolSource& own) {
    // The result gets a tape of its own with its root at index 0. It holds copies, so it does not
    // depend on the tapes of `base` and `own` staying alive.
    auto tape = std::make_shared<JsonTape>();
    writeTape(deriveJson(toJson(nodeOf(base)), toJson(nodeOf(own))), *tape);
    return {std::move(tape), 0};
}

}  // namespace rt
