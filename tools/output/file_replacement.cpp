/*
 * Replaces a file's bytes through the replacement steps and turns their outcome into a sentence
 * for the user. The steps do the work on the file; the code here only chooses words, adding the
 * system's own where the outcome carries them.
 */
#include "varnix_output/file_replacement.h"

#include "replacement/replacement_steps.h"

namespace Varnix::Output {
namespace {

using Replacement::Outcome;

// With "disk full" this gives " (the system says: disk full)"; with no words it adds nothing, so
// callers can append it unconditionally.
std::string saying(const std::string& words) { return words.empty() ? "" : " (the system says: " + words + ")"; }

std::string problemOf(const std::string& path, const Replacement::Steps& steps) {
    const std::string unchanged = "; " + path + " is unchanged";
    switch (steps.outcome) {
        case Outcome::replaced: return {};
        case Outcome::gone:
            return "not written: " + path + " is no longer there (moved or deleted meanwhile)" + saying(steps.system) +
                   "; nothing was written";
        case Outcome::notRegular: return "not written: " + path + " is no longer a regular file; nothing was written";
        case Outcome::readOnly:
            return "not written: " + path + " is read-only" + unchanged +
                   "; make it writable (for example chmod u+w) to let the fixes be written";
        // Leaves out the "is unchanged" ending, because here the file did change, though not by
        // this call.
        case Outcome::changed:
            return "not written: " + path + " changed after it was read (saved from an editor?) and is left as it is "
                   "now; fix it again";
        case Outcome::folderReadOnly:
            return "not written: no new file can be made in the folder of " + path + saying(steps.system) + unchanged +
                   "; check that the folder may be written";
        case Outcome::noSpace:
            return "not written: the disk is full or a file size limit was reached" + saying(steps.system) + unchanged +
                   "; free some space and fix it again";
        // Leaves the switch for the general sentence below, which names no cause beyond the
        // system's words.
        case Outcome::failed: break;
    }
    return "not written: replacing " + path + " failed" + saying(steps.system) + unchanged;
}

}  // namespace

FileReplacement replaceFileBytes(const std::string& path, std::string_view expected, std::string_view bytes) {
    const Replacement::Steps steps = Replacement::replaceThroughNewFile(path, expected, bytes);
    // The problem is empty exactly when replaced is true, since every other outcome yields a
    // sentence.
    return {steps.outcome == Outcome::replaced, problemOf(path, steps)};
}

}  // namespace Varnix::Output
