/*
 * Opens the files the visitors' front ends show and words why one cannot be shown.
 * visitorFileProblem checks a path before the renderer starts: folder, type, readability, then,
 * for documents, reading, the environment's model and the tours page, and it returns the first
 * problem found. loadVisitorFile loads into the view's scene and turns load failures into
 * std::runtime_error; an empty text means the reason was already reported. cannotShowMessage
 * builds the text a visitor reads, and endVisitorsWithError shows it and ends the process.
 */
#include "VisitorFile.h"

#include "Exhibition.h"

#include "ModelFault.h"
#include "ModelLoaders.h"
#include "RenderPanel.h"
#include "SceneLighting.h"
#include "Walking.h"

#include "SceneHelpers.h"

#include <OgreException.h>
#include <OgreSceneManager.h>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace qem {

namespace {

std::string missingFileText()
{
    // Shared by both checks, so a missing file reads the same whether it is found before loading
    // or during it.
    return _("The file does not exist or cannot be read.").utf8_string();
}

} // namespace

bool loadVisitorFile(RenderPanel& view, const std::string& file, std::unique_ptr<Exhibition>& document)
{
    // The scene manager is dereferenced before the type check, so the view must have one even for
    // a refused file.
    Ogre::SceneManager* sm = view.getSceneManager();
    Ogre::SceneNode* root = sm->getRootSceneNode();
    if (!isVisitorFileType(file))
        return false;
    std::error_code error;
    // The error_code overload returns false instead of throwing for a path that cannot be
    // examined, so that case also gets the missing-file text.
    if (!std::filesystem::is_regular_file(file, error))
        throw std::runtime_error(missingFileText());
    // modelTypeOf returns an int, and loadModelByType takes the enum.
    const auto type = static_cast<ModelType>(modelTypeOf(file));
    try {
        loadModelByType(type, file, view.getRoot(), root, view.getRenderWindow());
    } catch (const Ogre::Exception& e) {
        // Ogre::Exception derives from std::exception, so this handler must come before the
        // general one to use the renderer's description.
        throw std::runtime_error(modelFailure(file, file, e.getDescription()));
    } catch (const std::exception& e) {
        throw std::runtime_error(modelFailure(file, file, e.what()));
    }
    if (type != ModelDocument) {
        // A bare scene is walked through as it is, lit by the default light when it brings none.
        lightModel(root, file);
        // Only bare scenes set this mode here; the document path returns without touching it.
        setNavigationMode(1);
        return true;
    }
    document = Exhibition::load(sm, view.getRoot(), view.getRenderWindow(), file, nullptr,
                                Exhibition::Opening::ToShow);
    // The empty text tells the caller that the reason was already reported; cannotShowMessage then
    // adds no reason line.
    if (!document) // the document has reported why
        throw std::runtime_error(std::string());
    if (const Env* environment = document->getEnvironment(); environment && environment->modelFailed()) {
        // The document is released before the throw, so the caller's pointer is not left holding
        // an exhibition that will not be shown.
        document.reset(); // the environment has reported why
        throw std::runtime_error(std::string());
    }
    return true;
}

std::string visitorFileProblem(const std::string& file)
{
    std::error_code error;
    // Folders are tested first, so a folder named with a document's extension gets the folder
    // message rather than a type or read failure.
    if (std::filesystem::is_directory(file, error))
        return wxString::Format(_("\"%s\" is a folder, not a file QEM can show."), wxString::FromUTF8(file))
            .utf8_string();
    if (!isVisitorFileType(file))
        return _("QEM cannot show this kind of file.").utf8_string();
    // The open catches a file that exists but cannot be read, which the file-type test alone would
    // pass.
    if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file).good())
        return missingFileText();
    // Bare scenes get no further checks; their model errors appear only when they load.
    if (modelTypeOf(file) != ModelDocument)
        return {};
    const std::string failure = Exhibition::readFailure(file);
    if (!failure.empty())
        return failure;
    const std::string environment = Exhibition::missingEnvironmentModel(file);
    if (!environment.empty())
        return wxString::Format(_("Its environment's model \"%s\" is missing."),
                                wxString::FromUTF8(environment))
            .utf8_string();
    // A visit of several tours begins on that page, choosing one by its links: without it the visitor
    // could choose none.
    const std::string toursPage = Exhibition::missingToursPage(file);
    if (!toursPage.empty())
        return wxString::Format(_("Its list of tours, the page \"%s\", is missing or cannot be read."),
                                wxString::FromUTF8(toursPage))
            .utf8_string();
    return {};
}

std::string cannotShowMessage(const std::string& file, const std::string& reason)
{
    // A reason that names the file says it all: the file is named once.
    if (reason.find("\"" + file + "\"") != std::string::npos)
        return reason;
    // For file /a/b.qem, a reason quoting "/a/b.qem" is returned unchanged; otherwise the sentence
    // naming the file comes first, then a line break and the reason, or no second line when the
    // reason is empty.
    return wxString::Format(_("The file \"%s\" cannot be shown."), wxString::FromUTF8(file)).utf8_string() +
           (reason.empty() ? "" : "\n" + reason);
}

bool isVisitorFileType(const std::string& file)
{
    const int type = modelTypeOf(file);
    // Exactly these four types are shown; any other type, including an unknown one, gives false.
    return type == ModelOsm || type == ModelDotScene || type == ModelDocument || type == ModelCollada;
}

void endVisitorsWithError(const std::string& message)
{
    // The message goes both to standard error and to a message box, so it is seen with or without
    // a console.
    std::cerr << message << std::endl;
    wxMessageBox(wxString::FromUTF8(message), _("QEM"), wxOK | wxICON_ERROR);
    // std::exit does not unwind the stack, so destructors of local objects in the callers do not
    // run.
    std::exit(1);
}

} // namespace qem
