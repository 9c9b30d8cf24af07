/*
 * Turns program texts into positioned runs. PrepareMarkup wraps raw text in a "text" root, and
 * LayoutMarkup parses it with pugixml and hands the tree to MarkupLayouter. The layouter visits
 * nodes in document order with an inherited font and colour, cuts text with TokenizeMarkupText and
 * fills lines greedily through IMarkupMeasure. Each line gets one baseline when it closes and may
 * then be aligned. The pen position and the one-shot link and shift are shared by Visit,
 * LayoutText and Emit.
 */
#include "Markup.h"

#include <pugixml.hpp>

#include <algorithm>

#include "core/TextEscape.h"

std::string MarkupEscape(std::string_view text) { return EscapeXmlText(text, "&apos;"); }

// Every byte up to 32 counts as blank here, control characters included, and text that already
// opens with "<text" gets no colour.
std::string PrepareMarkup(std::string_view text, const char* colourProperty) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    std::string prepared;
    if (text.substr(0, 5) == "<text") {
        prepared = text;
    } else {
        Colour colour = 0;
        if (colourProperty && ParseColourText(colourProperty, colour))
            prepared = "<text color=\"" + std::to_string(colour) + "\">";
        else
            prepared = "<text>";
        prepared += text;
        prepared += "</text>";
    }
    // Language texts write line breaks the HTML way.
    for (size_t at = prepared.find("<br>"); at != std::string::npos; at = prepared.find("<br>", at + 5))
        prepared.replace(at, 4, "<br/>");
    return prepared;
}

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Word characters stay in one token; a break character ends the word: blank, !, #, &, ), comma, -,
// /, :, ;, ?, backslash, ], or a period not after a digit, so "3.5" holds together. Bytes from 128
// up are word characters, which keeps UTF-8 letters whole.
bool IsWordChar(unsigned char c, unsigned char previous) {
    if (c >= 128) return true;
    if (IsDigit(c)) return true;
    if (c >= '@' && c <= '[') return true;   // capital letters and the at sign
    if (c >= '^' && c <= 127) return true;   // small letters, underscore, braces ...
    switch (c) {
        case '<': case '=': case '>':
        case '"': case '$': case '%': case '\'': case '(': case '*': case '+':
            return true;
        case '.':
            return IsDigit(previous);  // a decimal point belongs to its number
        default:
            return false;
    }
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Example: "ab, cd" gives "ab, " and "cd": the comma marks the token as broken, the blank joins
// it, and "c" flushes it.
std::vector<std::string> TokenizeMarkupText(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    bool currentHasBreak = false;
    int currentChars = 0;
    auto flush = [&] {
        if (!current.empty()) tokens.push_back(current);
        current.clear();
        currentHasBreak = false;
        currentChars = 0;
    };
    unsigned char previous = 0;
    for (char raw : text) {
        unsigned char c = static_cast<unsigned char>(raw);
        if (c == '\n') {
            flush();
            tokens.emplace_back("\n");
            previous = c;
            continue;
        }
        unsigned char shown = c < 32 ? ' ' : c;
        bool word = IsWordChar(shown, previous);
        if (word && currentHasBreak) flush();
        // Only lead and single bytes are counted, so the limit is in characters and a forced flush
        // never falls before a continuation byte; 512 letters a give tokens of 511 and 1.
        if (!IsContinuationByte(c)) {
            if (currentChars == kMaxTokenChars) flush();
            ++currentChars;
        }
        current += static_cast<char>(shown);
        if (!word) currentHasBreak = true;
        previous = c;
    }
    flush();
    return tokens;
}

namespace {

// LayoutMarkup builds a fresh one for each call; it holds references to the view props and the
// measure, which must outlive it.
class MarkupLayouter {
public:
    MarkupLayouter(int width, const DProps& props, const IMarkupMeasure& measure)
        : width_(width), props_(props), measure_(measure) {}

    void Run(const pugi::xml_document& document, MarkupLayout& out) {
        Style root;
        root.font = ResolveFont("normal", "normal");
        root.colour = 0;
        // Only the first top-level "text" element's align is kept.
        for (pugi::xml_node child : document.children()) {
            if (child.type() == pugi::node_element && NamesEqual(child.name(), "text") && out.align.empty())
                out.align = child.attribute("align").value();
            Visit(child, root);
        }
        CloseLine();
        Align(out.align);
        out.height = 0;
        for (const MarkupItem& item : items_) out.height = std::max(out.height, item.rect.bottom + std::max(item.shift, 0));
        out.items = std::move(items_);
    }

private:
    struct Style {
        std::string font;
        Colour colour = 0;
    };

    // An empty name means "normal", and a name whose property is missing or empty keeps the
    // inherited font, so font="title" uses "font.title" only when that is set.
    std::string ResolveFont(std::string_view name, const std::string& current) const {
        std::string key = "font.";
        key += name.empty() ? std::string_view("normal") : name;
        const char* value = props_.Get(key);
        if (value && *value) return value;
        return current;
    }

    void Visit(pugi::xml_node node, const Style& parent) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            LayoutText(node.value(), parent);
            return;
        }
        if (node.type() != pugi::node_element) return;

        std::string_view name = node.name();
        Style style = parent;
        if (NamesEqual(name, "b")) {
            style.font = ResolveFont("bold", parent.font);
        } else if (pugi::xml_attribute font = node.attribute("font")) {
            style.font = ResolveFont(font.value(), parent.font);
        }
        bool ownColour = false;
        if (pugi::xml_attribute colour = node.attribute("color")) ownColour = ParseColourText(colour.value(), style.colour);

        // Link and shift belong to this element's first run; nothing of them leaks past it.
        const bool savedLink = link_;
        const std::string savedHref = href_;
        const int savedShift = shift_;
        if (NamesEqual(name, "br")) {
            BreakLine(style.font);
            return;
        }
        if (NamesEqual(name, "sub") || NamesEqual(name, "sup")) {
            // The shift is a fifth of the line's height so far, or of a blank in this font when
            // the line is empty: a 20-pixel line gives 4 down for "sub" and 4 up for "sup".
            int lineHeight = bottom_ - top_;
            if (lineHeight <= 0) lineHeight = measure_.Measure(style.font, " ").height;
            shift_ = NamesEqual(name, "sub") ? lineHeight / 5 : -(lineHeight / 5);
        } else if (NamesEqual(name, "a")) {
            link_ = true;
            href_ = node.attribute("href").value();
            if (!ownColour) style.colour = MakeColour(0, 0, 0xFF);
        }
        for (pugi::xml_node child : node.children()) Visit(child, style);
        // Restoring rather than clearing hands back the link and shift held when this element
        // began, so an outer element's still unused ones go on to its following text.
        link_ = savedLink;
        href_ = savedHref;
        shift_ = savedShift;
    }

    // Tokens pile into one run while the whole candidate measures strictly less than the room
    // left; at width 100 with x_ at 60, a 40-pixel candidate already wraps. A failing token emits
    // the run and wraps, then always fits, because an empty run at x_ 0 is accepted at any width.
    void LayoutText(std::string_view text, const Style& style) {
        std::string run;
        int runHeight = 0;
        for (const std::string& token : TokenizeMarkupText(text)) {
            if (token == "\n") {
                Emit(run, runHeight, style);
                BreakLine(style.font);
                continue;
            }
            for (;;) {
                std::string candidate = run + token;
                TextMetrics metrics = measure_.Measure(style.font, candidate);
                if (x_ + metrics.width < width_ || (run.empty() && x_ == 0)) {
                    // A token wider than the whole line takes a line of its own.
                    run = std::move(candidate);
                    runHeight = std::max(runHeight, metrics.height);
                    break;
                }
                Emit(run, runHeight, style);
                WrapLine();
            }
        }
        Emit(run, runHeight, style);
    }

    // The item is two pixels taller than the run's tallest measured candidate. Emitting consumes
    // the one-shot link, href and shift, so later runs of the element carry none of them, and
    // clears run and runHeight for the caller.
    void Emit(std::string& run, int& runHeight, const Style& style) {
        if (run.empty()) return;
        TextMetrics metrics = measure_.Measure(style.font, run);
        MarkupItem item;
        item.text = run;
        item.font = style.font;
        item.colour = style.colour;
        item.rect = UiRect{x_, top_, x_ + metrics.width, top_ + runHeight + 2};
        item.line = line_;
        item.descent = metrics.descent;
        item.shift = shift_;
        item.link = link_;
        item.href = href_;
        items_.push_back(std::move(item));
        x_ += metrics.width;
        bottom_ = std::max(bottom_, items_.back().rect.bottom);
        link_ = false;
        href_.clear();
        shift_ = 0;
        run.clear();
        runHeight = 0;
    }

    // Puts the current line's items on one baseline and sets the line's bottom from them.
    void CloseLine() {
        // The first of equally tall items sets the descent. Example: top_ 0 and a tallest item of
        // 22 with descent 5 put the baseline at 17, so an item 16 high with descent 3 gets bottom
        // 20 and top 4.
        int tallest = 0;
        int tallestDescent = 0;
        for (size_t i = lineStart_; i < items_.size(); ++i) {
            if (items_[i].rect.Height() > tallest) {
                tallest = items_[i].rect.Height();
                tallestDescent = items_[i].descent;
            }
        }
        for (size_t i = lineStart_; i < items_.size(); ++i) {
            MarkupItem& item = items_[i];
            int height = item.rect.Height();
            item.rect.bottom = top_ + tallest - tallestDescent + item.descent;
            item.rect.top = item.rect.bottom - height;
            bottom_ = std::max(bottom_, item.rect.bottom + std::max(item.shift, 0));
        }
    }

    void StartLine(int top) {
        x_ = 0;
        top_ = top;
        bottom_ = top;
        ++line_;
        lineStart_ = items_.size();
    }

    void WrapLine() {
        CloseLine();
        StartLine(bottom_ + 2);
    }

    void BreakLine(const std::string& font) {
        CloseLine();
        // An explicit break gives each line at least 17 pixels: an empty line at top 0 reaches
        // bottom 15 and the next starts at 17, while a line ending at 30 puts the next at 32.
        bottom_ = std::max(bottom_, top_ + 15);
        StartLine(std::max(top_ + 17, bottom_ + 2));
        // The textless 13-pixel spacer gives the new line a height and a descent even if it stays
        // empty; MarkupItemAt skips it.
        MarkupItem spacer;
        spacer.font = font;
        spacer.rect = UiRect{0, top_, 0, top_ + 13};
        spacer.line = line_;
        spacer.descent = measure_.Measure(font, " ").descent;
        items_.push_back(spacer);
        bottom_ = spacer.rect.bottom;
    }

    void Align(std::string_view align) {
        const bool centre = align == "center";
        const bool right = align == "right";
        if (!centre && !right) return;
        size_t first = 0;
        while (first < items_.size()) {
            size_t end = first;
            int total = 0;
            while (end < items_.size() && items_[end].line == items_[first].line) total += items_[end++].rect.Width();
            int x0 = items_[first].rect.left;
            int shift = centre ? width_ / 2 - total / 2 - x0 : width_ - x0 - total;
            for (size_t i = first; i < end; ++i) items_[i].rect = items_[i].rect.Moved(shift, 0);
            first = end;
        }
    }

    int width_;
    const DProps& props_;
    const IMarkupMeasure& measure_;
    std::vector<MarkupItem> items_;
    size_t lineStart_ = 0;
    int x_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    int line_ = 0;
    bool link_ = false;
    std::string href_;
    int shift_ = 0;
};

}  // namespace

bool LayoutMarkup(std::string_view markup, int width, const DProps& viewProps, const IMarkupMeasure& measure,
                  MarkupLayout& out) {
    pugi::xml_document document;
    // parse_ws_pcdata keeps whitespace-only text nodes, so the blank in "</b> <a>" is laid out.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    pugi::xml_parse_result parsed = document.load_buffer(markup.data(), markup.size(), options, pugi::encoding_utf8);
    if (!parsed || !document.document_element()) return false;
    MarkupLayout layout;
    MarkupLayouter(width, viewProps, measure).Run(document, layout);
    out = std::move(layout);
    return true;
}

const MarkupItem* MarkupItemAt(const MarkupLayout& layout, int x, int y) {
    // The drawn, shifted rectangle is tested, and the first hit in item order wins.
    for (const MarkupItem& item : layout.items)
        if (!item.text.empty() && item.DrawnRect().Contains(x, y)) return &item;
    return nullptr;
}
