#pragma once

// Errors the runtime meets while it reads or changes an exhibition and the user must hear of (a stop's
// camera problem that cannot be read, for instance). The runtime never shows a window itself: the front end
// installs a reporter that shows the title and text in a message box with the error icon. What only the
// renderer's log hears of goes there through logMessage.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class wxString;

namespace qem {

/// Shows an error: a title and a text, both UTF-8 and already translated.
using ErrorReporter = std::function<void(const std::string& title, const std::string& text)>;

/// Installs the front end's reporter; an empty one restores the default, which writes the error to the
/// renderer's log.
void setErrorReporter(ErrorReporter reporter);

/// Hands an error to the installed reporter.
void reportError(const std::string& title, const std::string& text);

/// While it lives, the errors reported are collected rather than shown, to be told as one message once what
/// reported them is over; its end puts back the reporter installed before.
class ReportCollector
{
public:
    ReportCollector();
    ~ReportCollector();
    ReportCollector(const ReportCollector&) = delete;
    ReportCollector& operator=(const ReportCollector&) = delete;

    /// The texts reported so far, each on a line of its own; empty when none was.
    const std::string& text() const { return mText; }
    /// Hands what was reported so far on to the reporter installed before, each report as it came, and
    /// forgets it.
    void forward();

private:
    ErrorReporter mPrevious;
    std::string mText;
    std::vector<std::pair<std::string, std::string>> mReports; ///< title, text
};

/// A translated sentence with its "%s" (one or two) filled in: `format` with `first` and `second` (UTF-8), as
/// UTF-8.
std::string translated(const wxString& format, const std::string& first, const std::string& second = {});

/// Writes a message to the renderer's log at the normal level; nothing when there is no log (yet, or any
/// more).
void logMessage(const std::string& message);

/// Writes a message to the renderer's log now or, while there is none yet, keeps it until the renderer
/// starts its log (start-up's reports come before the renderer).
void logMessageWhenStarted(const std::string& message);

/// Writes the messages kept for the renderer's log into it, once; the renderer's start calls it.
void writeKeptLogMessages();

} // namespace qem
