/*
 * Errors go to the reporter kept in the shared runtime state, or, when none is installed, to the
 * renderer's log at the critical level. ReportCollector swaps in its own reporter for as long as
 * it lives, gathering reports until forward hands them to the reporter it replaced, and its
 * destructor puts that reporter back. Log messages written before the renderer's log exists wait
 * in the runtime state until writeKeptLogMessages writes them.
 */
#include "ErrorReport.h"

#include "RuntimeState.h"

#include <OgreLogManager.h>
#include <wx/string.h>

namespace qem {

void setErrorReporter(ErrorReporter reporter)
{
    runtime().errorReporter = std::move(reporter);
}

void reportError(const std::string& title, const std::string& text)
{
    if (const ErrorReporter& reporter = runtime().errorReporter) {
        reporter(title, text);
        return;
    }
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(title + ": " + text, Ogre::LML_CRITICAL);
}

// The reporter in place is copied before setErrorReporter replaces it, so that the destructor can
// restore it; collectors must therefore end in the reverse order of their start.
ReportCollector::ReportCollector() : mPrevious(runtime().errorReporter)
{
    setErrorReporter([this](const std::string& title, const std::string& text) {
        // A line feed goes only between texts: "a" then "b" gives "a\nb".
        mText += (mText.empty() ? "" : "\n") + text;
        mReports.emplace_back(title, text);
    });
}

void ReportCollector::forward()
{
    // When an error is reported meanwhile, the collector's own reporter takes it: it is forwarded too.
    for (const auto& [title, text] : std::exchange(mReports, {})) {
        if (mPrevious)
            mPrevious(title, text);
        else if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage(title + ": " + text, Ogre::LML_CRITICAL);
    }
    // The joined text is cleared with the reports, so text() is empty after a forward.
    mText.clear();
}

ReportCollector::~ReportCollector()
{
    setErrorReporter(std::move(mPrevious));
}

std::string translated(const wxString& format, const std::string& first, const std::string& second)
{
    return wxString::Format(format, wxString::FromUTF8(first), wxString::FromUTF8(second)).utf8_string();
}

void logMessage(const std::string& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message);
}

void logMessageWhenStarted(const std::string& message)
{
    if (Ogre::LogManager::getSingletonPtr())
        logMessage(message);
    else
        runtime().keptLogMessages.push_back(message);
}

void writeKeptLogMessages()
{
    if (!Ogre::LogManager::getSingletonPtr())
        return;
    for (const std::string& message : runtime().keptLogMessages)
        logMessage(message);
    // Clearing after the writing is what makes a second call write nothing.
    runtime().keptLogMessages.clear();
}

} // namespace qem
