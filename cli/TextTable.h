#pragma once
// Columns for terminal output: every cell padded to its column's width, numbers to the
// right. Widths count UTF-8 characters, not bytes.
#include <string>
#include <string_view>
#include <vector>

class TextTable {
public:
    enum class Align { Left, Right };

    // The last column is never padded, so long names do not drag trailing blanks.
    explicit TextTable(std::vector<Align> aligns) : aligns_(std::move(aligns)) {}
    void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    // The rows, two blanks between columns, each line ended by "\n".
    std::string Render(const std::string& indent = {}) const;

private:
    std::vector<Align> aligns_;
    std::vector<std::vector<std::string>> rows_;
};

// Characters of a UTF-8 text (bytes that do not continue a sequence).
std::size_t DisplayWidth(const std::string& text);
// The text with control bytes shown as "?", so a file name cannot steer the terminal.
std::string PrintableName(std::string_view name);
