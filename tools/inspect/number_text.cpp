/*
 * Runs the library's own integer scan over a text and reports the value together with the part of
 * the text the scan did not read.
 */
#include "number_text.h"

#include "integer_scan.h"

namespace Inspect {

bool isOnlyWhiteSpace(std::string_view text) {
    for (char c : text) {
        if (!Varnix::isCSpace(c)) return false;
    }
    return true;
}

NumberScan scanNumber(std::string_view text, NumberBase base) {
    NumberScan scan;
    scan.hexadecimal = base == NumberBase::DecimalOrHex && Varnix::defaultPresetBase(text) == 16;
    const Varnix::IntegerScan read = Varnix::scanInteger(text, scan.hexadecimal ? 16 : 10);
    scan.anyDigit = read.anyDigit;
    scan.outOfRange = read.outOfRange;
    scan.value = read.value;
    // Without a digit the whole text counts as unread, leading white space included.
    scan.rest = read.anyDigit ? text.substr(read.end) : text;
    return scan;
}

}  // namespace Inspect
