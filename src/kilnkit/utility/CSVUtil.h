#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace mofu {

// Rows past maxRows are not read, cells past maxCells in a row are skipped: what is kept costs no more
// than the caps, whatever the text holds.
struct CsvLimits {
    std::size_t maxRows = std::numeric_limits<std::size_t>::max();
    std::size_t maxCells = std::numeric_limits<std::size_t>::max();
};

// Splits comma- or tab-separated text into rows of text columns, one row per line (header included
// unless dropped), every cell exactly as it stood apart from the quoting rules.
class CSVUtil {
public:
    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;

    static constexpr std::string_view VERSION = "1.0.0";
    static constexpr char CSV_DELIMITER = ',';
    static constexpr char TSV_DELIMITER = '\t';
    static constexpr char LINE_BREAKS = '\n';

    using Limits = CsvLimits;

    static Rows csvToArray(std::string_view text, int headerLines = 0);
    static Rows tsvToArray(std::string_view text, int headerLines = 0, const Limits& limits = {});
    static Rows separatedValToArray(std::string_view text, char delimiter, int headerLines = 0,
                                    const Limits& limits = {});
};

}  // namespace mofu
