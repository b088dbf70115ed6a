/*
 * Turns a WriteFailure into a translated sentence. A failure met reading the source is told as
 * missing (ENOENT) or unreadable, with the system's words. A write failure picks its sentence by
 * errno, falling back to the system's words. systemWords lowers the first capital so that those
 * words read on after a colon.
 */
#include "WriteFailure.h"

#include <wx/intl.h>
#include <wx/string.h>

#include <cerrno>
#include <cstring>

namespace qem {
namespace {

/// The system's words for `error`, to follow a colon: its capital lowered ("input/output error").
wxString systemWords(int error)
{
    wxString words = wxString::FromUTF8(std::strerror(error));
    // Lowered only when the second letter is lower case, so a start in all capitals keeps its
    // case; a one-letter text is left as it is.
    if (words.length() > 1 && wxIsupper(words[0]) && wxIslower(words[1]))
        words[0] = wxTolower(words[0]);
    return words;
}

} // namespace

std::string writeFailureText(const WriteFailure& failure, bool copying, const std::string& shown)
{
    // An empty `shown` falls back to the file the failure itself records.
    const wxString file = wxString::FromUTF8(shown.empty() ? failure.file : shown);
    // Fills the sentence's single %s with the file name and gives the result as UTF-8.
    const auto said = [&file](const wxString& format) {
        return wxString::Format(format, file).utf8_string();
    };
    const wxString system = systemWords(failure.error);
    if (failure.reading) {
        if (failure.error == ENOENT)
            return said(_("The file \"%s\" is not there."));
        return wxString::Format(_("The file \"%s\" cannot be read: %s."), file, system).utf8_string();
    }
    switch (failure.error) {
    // A full disk and an exhausted quota are told alike; `copying` only chooses between "copy" and
    // "write".
    case ENOSPC:
    case EDQUOT:
        return said(copying ? _("There is no room left on the disk to copy \"%s\".")
                            : _("There is no room left on the disk to write \"%s\"."));
    case EACCES:
    case EPERM:
        return said(_("The file \"%s\" cannot be written: permission denied."));
    case EROFS:
        return said(_("The file \"%s\" cannot be written: the disk can only be read."));
    case ENAMETOOLONG:
        return said(_("The file \"%s\" cannot be written: its name is too long."));
    // Both error numbers are taken to mean that the disk refuses the file's name.
    case EILSEQ:
    case EINVAL:
        return said(_("The file \"%s\" cannot be written: the disk does not take its name."));
    default:
        return wxString::Format(_("The file \"%s\" cannot be written: %s."), file, system).utf8_string();
    }
}

} // namespace qem
