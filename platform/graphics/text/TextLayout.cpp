// DrawText layout: prefixes, line breaks, word wrap, tabs, end ellipsis, alignment, DT_CALCRECT.
//
// Choices where the classic behaviour is not pinned down:
// - several single '&': the last one underlines; a '&' at the very end is dropped;
// - an empty string (or empty paragraph) is one empty line of full height;
// - word breaks fall at spaces and tabs; all blanks at a break are dropped, blanks at the end of a
//   paragraph stay on its last line and count in its width;
// - a word wider than the line stays whole (and is clipped) unless DT_EDITCONTROL, which breaks it
//   at a character;
// - DT_END_ELLIPSIS acts on the final line of the string only, DT_WORD_ELLIPSIS and
//   DT_PATH_ELLIPSIS on every line that is too wide; a path keeps its last component (after the
//   last backslash or slash) and loses its middle;
// - DT_MODIFYSTRING hands back the shown lines (prefixes resolved) joined by CR LF;
// - DT_RTLREADING and DT_INTERNAL change nothing here (the caller picks the face), DT_NOCLIP is
//   the caller's choice of clip;
// - centring divides the leftover with C++ integer division ((space) / 2).
#include <algorithm>
#include <limits>

#include "graphics/text/TextEngine.h"
#include "graphics/text/Utf8.h"

namespace vcl::text {

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The string with prefix ampersands resolved, and the byte offset of the underlined character.
struct Prepared {
    std::string Text;
    size_t Underline = kNone;
};

Prepared ResolvePrefixes(std::string_view s, unsigned format) {
    Prepared out;
    if (format & DT_NOPREFIX) {
        out.Text = s;
        return out;
    }
    out.Text.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out.Text += s[i++];
        } else if (i + 1 < s.size() && s[i + 1] == '&') {
            out.Text += '&';
            i += 2;
        } else {
            if (i + 1 < s.size())
                out.Underline = out.Text.size(); // the next character, appended next
            ++i;
        }
    }
    if (format & DT_HIDEPREFIX)
        out.Underline = kNone;
    return out;
}

// Measures text laid out on one line; with tabs expanded, tab stops are multiples of tabWidth
// from the line's start.
class Measurer {
public:
    Measurer(const Face& face, bool expandTabs, int tabWidth)
        : face_(face), expandTabs_(expandTabs), tabWidth_(tabWidth) {}

    int Width(std::string_view text) const {
        if (!expandTabs_ || text.find('\t') == std::string_view::npos)
            return TextAdvance(face_, text);
        int x = 0;
        size_t start = 0;
        for (size_t tab = text.find('\t'); tab != std::string_view::npos; tab = text.find('\t', start)) {
            x += TextAdvance(face_, text.substr(start, tab - start));
            x = (x / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
        return x + TextAdvance(face_, text.substr(start));
    }

    bool ExpandTabs() const { return expandTabs_; }
    int TabWidth() const { return tabWidth_; }

private:
    const Face& face_;
    bool expandTabs_;
    int tabWidth_;
};

struct Span {
    size_t Begin;
    size_t End;
};

// Splits [begin, end) into lines no wider than `width` where words allow.
void WrapParagraph(std::string_view s, size_t begin, size_t end, int width, bool breakWords, const Measurer& m,
                   std::vector<Span>& lines) {
    size_t pos = begin;
    while (true) {
        const size_t lineStart = pos;
        size_t fitEnd = kNone; // end of the last word that fits on this line
        size_t i = pos;
        while (true) {
            size_t j = i;
            while (j < end && IsBlank(s[j]))
                ++j;
            if (j >= end) { // only blanks remain: they end the paragraph's last line
                lines.push_back({lineStart, end});
                return;
            }
            size_t k = j;
            while (k < end && !IsBlank(s[k]))
                ++k;
            const int w = m.Width(s.substr(lineStart, k - lineStart));
            if (w <= width) {
                fitEnd = k;
                i = k;
                continue;
            }
            if (fitEnd != kNone) { // break before this word
                pos = fitEnd;
                break;
            }
            if (!breakWords) { // a lone word wider than the line stays whole
                fitEnd = k;
                i = k;
                continue;
            }
            // Break the word at the last character that still fits (at least one character).
            size_t cut = j + Utf8Length(s, j);
            for (size_t next = cut; next < k;) {
                const size_t after = next + Utf8Length(s, next);
                if (m.Width(s.substr(lineStart, after - lineStart)) > width)
                    break;
                cut = next = after;
            }
            fitEnd = cut;
            pos = cut;
            break;
        }
        lines.push_back({lineStart, fitEnd});
        while (pos < end && IsBlank(s[pos]))
            ++pos;
        if (pos >= end)
            return;
    }
}

// An ellipsis replacement: bytes [From, To) of a line became "...".
struct Cut {
    std::string Text;
    size_t From;
    size_t To;

    // Where a byte offset of the old line went; kNone when it was cut away.
    size_t Map(size_t offset) const {
        if (offset == kNone || offset < From)
            return offset;
        return offset >= To ? offset - (To - From) + 3 : kNone;
    }
};

// The longest start of `head` (whole code points) that, followed by "..." and `tail`, fits.
size_t FittingPrefix(std::string_view head, std::string_view tail, int width, const Measurer& m) {
    size_t keep = 0;
    std::string probe;
    for (size_t pos = 0; pos < head.size();) {
        const size_t next = pos + Utf8Length(head, pos);
        probe.assign(head.substr(0, next));
        probe += "...";
        probe += tail;
        if (m.Width(probe) > width)
            break;
        keep = pos = next;
    }
    return keep;
}

// DT_END_ELLIPSIS and DT_WORD_ELLIPSIS: the end is cut and "..." appended.
Cut EndCut(std::string_view text, int width, const Measurer& m) {
    const size_t keep = FittingPrefix(text, {}, width, m);
    return {std::string(text.substr(0, keep)) + "...", keep, text.size()};
}

// DT_PATH_ELLIPSIS: the middle is replaced, keeping the last path component (from the last
// backslash or slash) whole; without a separator it acts like the end ellipsis.
Cut PathCut(std::string_view text, int width, const Measurer& m) {
    const size_t sep = text.find_last_of("\\/");
    if (sep == std::string_view::npos || sep == 0)
        return EndCut(text, width, m);
    const std::string_view tail = text.substr(sep);
    const size_t keep = FittingPrefix(text.substr(0, sep), tail, width, m);
    return {std::string(text.substr(0, keep)) + "..." + std::string(tail), keep, sep};
}

} // namespace

TextLayout LayoutText(const Face& face, std::string_view utf8, const TRect& rect, unsigned format, int tabStop) {
    if (format & DT_TABSTOP) {
        // The tab distance travels in bits 8-15 of the format, which then carry no other flag.
        tabStop = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u;
    }
    if (tabStop <= 0)
        tabStop = 8;
    const FontMetrics& metrics = GetMetrics(face);
    const Measurer measure(face, (format & DT_EXPANDTABS) != 0, std::max(1, tabStop * metrics.AveCharWidth));
    const Prepared prepared = ResolvePrefixes(utf8, format);
    const std::string_view s = prepared.Text;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const int width = rect.Width();

    // Paragraphs (CR, LF or CR LF end one, unless single-line), then wrapped lines.
    std::vector<Span> lines;
    size_t begin = 0;
    while (true) {
        size_t end = singleLine ? s.size() : s.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = s.size();
        if ((format & DT_WORDBREAK) && !singleLine)
            WrapParagraph(s, begin, end, width, (format & DT_EDITCONTROL) != 0, measure, lines);
        else
            lines.push_back({begin, end});
        if (end >= s.size())
            break;
        begin = end + ((s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') ? 2 : 1);
    }

    const int lineHeight = metrics.Height + ((format & DT_EXTERNALLEADING) ? metrics.ExternalLeading : 0);
    const size_t lineCount = lines.size(); // the final line of the string, even when not shown
    if ((format & DT_EDITCONTROL) && !(format & DT_CALCRECT) && !singleLine) {
        // An edit control shows no partly visible last line.
        size_t fully = static_cast<size_t>(std::max(1, rect.Height() / std::max(1, lineHeight)));
        if (lines.size() > fully)
            lines.resize(fully);
    }

    TextLayout layout;
    int top = rect.Top;
    if (singleLine && (format & DT_VCENTER))
        top = rect.Top + (rect.Height() - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = rect.Bottom - lineHeight;

    int widest = 0;
    bool modified = false;
    std::string shown;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string text(s.substr(lines[n].Begin, lines[n].End - lines[n].Begin));
        size_t underline = prepared.Underline != kNone && prepared.Underline >= lines[n].Begin &&
                                   prepared.Underline < lines[n].End
                               ? prepared.Underline - lines[n].Begin
                               : kNone;
        int lineWidth = measure.Width(text);
        const bool finalLine = n + 1 == lineCount;
        if (lineWidth > width && (((format & DT_END_ELLIPSIS) && finalLine) ||
                                  (format & (DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)))) {
            const Cut cut = (format & DT_PATH_ELLIPSIS) ? PathCut(text, width, measure) : EndCut(text, width, measure);
            underline = cut.Map(underline);
            text = cut.Text;
            lineWidth = measure.Width(text);
            modified = true;
        }
        if (n > 0)
            shown += "\r\n";
        shown += text;
        widest = std::max(widest, lineWidth);

        int x = rect.Left;
        if (format & DT_CENTER)
            x = rect.Left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            x = rect.Right - lineWidth;
        const int y = top + static_cast<int>(n) * lineHeight;

        if (!measure.ExpandTabs() || text.find('\t') == std::string::npos) {
            layout.Lines.push_back({std::move(text), x, y, lineWidth,
                                    underline == kNone ? -1 : static_cast<int>(underline)});
            continue;
        }
        // One run per tab-separated piece, each starting at its tab stop.
        size_t start = 0;
        int runX = 0;
        while (true) {
            const size_t tab = std::min(text.find('\t', start), text.size());
            TextLine run;
            run.Text = text.substr(start, tab - start);
            run.X = x + runX;
            run.Y = y;
            run.Width = TextAdvance(face, run.Text);
            if (underline != kNone && underline >= start && underline < tab)
                run.UnderlineIndex = static_cast<int>(underline - start);
            runX += run.Width;
            layout.Lines.push_back(std::move(run));
            if (tab >= text.size())
                break;
            runX = (runX / measure.TabWidth() + 1) * measure.TabWidth();
            start = tab + 1;
        }
    }

    if (modified && (format & DT_MODIFYSTRING))
        layout.ModifiedText = std::move(shown);
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    layout.Bounds = {rect.Left, rect.Top, rect.Left + widest, rect.Top + textHeight};
    layout.Height = singleLine && (format & (DT_VCENTER | DT_BOTTOM)) ? top + lineHeight - rect.Top : textHeight;
    return layout;
}

} // namespace vcl::text
