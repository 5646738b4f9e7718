// The documents' controls tables, made from the table of actions.
#include <algorithm>
#include <string>

#include "controls/action_registry.h"

namespace zelvora::controls {

namespace {

// Non-empty keys are joined with " or ". ZoomIn gives "Ctrl+Plus or Ctrl+=", and Menu gives "".
std::string keysText(const ActionInfo& info) {
    std::string text;
    for (const KeyDef& key : info.keys) {
        if (key.empty()) continue;
        if (!text.empty()) text += " or ";
        text += key.text;
    }
    return text;
}

std::string padText(const ActionInfo& info) {
    // A chord of count 0 gives the label of an empty chord. The note is joined with ", " only
    // after a non-empty label, and otherwise stands alone.
    std::string text = chordLabel(info.pad.chord());
    if (*info.padNote != '\0') text += (text.empty() ? "" : ", ") + std::string(info.padNote);
    return text;
}

// A dash fills an empty table cell.
std::string orNone(std::string text) { return text.empty() ? "-" : text; }

std::string padded(std::string text, size_t width) {
    // Pads to the column width but always leaves at least one space. A 25-character label in a
    // 22-wide column becomes 26 characters.
    text.resize(std::max(width, text.size() + 1), ' ');
    return text;
}

std::string roff(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        // Each '-' and '\' is escaped with a backslash for roff.
        if (c == '-' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string markdown() {
    std::string text = "| action | key | game controller | can be changed |\n|---|---|---|---|\n";
    for (const ActionInfo& info : actions())
        text += "| " + actionLabel(info.action) + " | " + orNone(keysText(info)) + " | " + orNone(padText(info)) +
                " | " + (info.rebindable ? "yes" : "no") + " |\n";
    return text;
}

std::string plainText() {
    constexpr size_t kWhat = 22, kKey = 22;
    std::string text = "  " + padded("what", kWhat) + padded("key", kKey) + "game controller\n";
    // Only the bindable actions get a controller column. The fixed ones below show keys alone,
    // without orNone.
    for (const ActionInfo& info : bindableActions())
        text += "  " + padded(actionLabel(info.action), kWhat) + padded(orNone(keysText(info)), kKey) +
                orNone(padText(info)) + "\n";
    text += "\n  These keys are always the same:\n";
    for (const ActionInfo& info : actions().subspan(kBindableCount))
        text += "  " + padded(actionLabel(info.action), kWhat) + keysText(info) + "\n";
    return text;
}

std::string manPage() {
    // The first line is a roff comment, which is not rendered.
    std::string text = ".\\\" The controls table, made from the program's table of actions.\n";
    for (const ActionInfo& info : actions()) {
        text += ".TP\n.B \"" + roff(actionLabel(info.action)) + "\"\n";
        const std::string keys = keysText(info), pad = padText(info);
        std::string line;
        if (!keys.empty()) line = "Key " + keys;
        // With no key, the line begins "Game controller: "; with a key, the controller part is
        // joined with "; ".
        if (!pad.empty()) line += (line.empty() ? "Game controller: " : "; game controller: ") + pad;
        line += info.rebindable ? "." : "; it cannot be changed.";
        text += roff(line) + "\n";
    }
    return text;
}

}  // namespace

std::string controlsTable(DocFormat format) {
    switch (format) {
    case DocFormat::Markdown: return markdown();
    case DocFormat::PlainText: return plainText();
    case DocFormat::ManPage: return manPage();
    }
    // Reached only for a value outside the enum's three formats.
    return {};
}

}  // namespace zelvora::controls
