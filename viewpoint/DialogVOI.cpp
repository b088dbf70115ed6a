#include "DialogVOI.h"

#include "ItemConstraints.h"
#include "PanelComputation.h"
#include "ToolkitImage.h"
#include "ZoneItems.h"

#include "Connectivity.h"
#include "Exhibition.h"
#include "StandingGround.h"

#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "FormKit.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "ConstraintFactory.h"
#include "EngineOwnership.h"
#include "FlatFace.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

/// Pictures of no size of their own take the size the program makes them at.
const wxSize kThumbnailSize(96, 96);
const wxSize kTopViewSize(128, 128);

wxSize pictureSize(const Ogre::Image& picture, const wxSize& otherwise)
{
    if (picture.getWidth() == 0 || picture.getHeight() == 0)
        return otherwise;
    return wxSize(int(picture.getWidth()), int(picture.getHeight()));
}

/// The ids of the constraints made for the included item at `index`. Problems made before the camera's
/// distance framed the items held "Size " + index in its place.
struct ItemConstraintIds
{
    explicit ItemConstraintIds(int index)
        : occlusion("Occlusion " + std::to_string(index)), inView("InView " + std::to_string(index)),
          distance("Distance " + std::to_string(index)), size("Size " + std::to_string(index)),
          orientation("Orientation " + std::to_string(index))
    {
    }
    /// The in-view constraint of the item's entity `entity`: the first's is inView, a further one's "InView "
    /// + index + "." + entity.
    std::string inViewOf(std::size_t entity) const
    {
        return entity == 0 ? inView : inView + "." + std::to_string(entity);
    }
    std::string occlusion;
    std::string inView;
    std::string distance;
    std::string size;
    std::string orientation;
};

} // namespace

DialogVOI::DialogVOI(wxWindow* parent, Exhibition* exhibition, Ogre::Camera* computedCamera,
                     Ogre::Camera* userCamera, ZovCore* engine, ZOVProblem* problem,
                     ListenerComputation* listener)
    : wDialogVOI(parent, wxID_ANY, _("Compute Stop Viewpoint"), wxDefaultPosition, wxSize(550, 400)),
      exhibition(exhibition), problem(problem), listener(listener), userCamera(userCamera)
{
    setUpZones();
    panel = new PanelComputation(m_panelComputation, computedCamera, userCamera, engine, problem, this);
    panel->setSimpleMode();
    panel->setExhibition(exhibition);
    panel->setBeforeSearch([this] {
        if (!problemFollowsLists)
            rebuildProblem();
    });
    m_sizerComputation->Add(panel, 1, wxEXPAND, 0);
    m_panelComputation->Layout();
    // This toolkit's fonts make the panel wider than the design's 250 pixels ("Compute Viewpoint" is wider
    // than its button's 100): the dialog widens so that its upper pane, split in the middle, still shows the
    // panel whole.
    const int wide = 2 * panel->GetMinSize().x + m_splitterInner->GetSashSize() + 8;
    if (GetClientSize().x < wide)
        SetClientSize(wide, GetClientSize().y);
    // The upper pane asks for the height of the panel and of the zones' pictures with their names (its sash
    // moves down to give it that), and the dialog grows to hold the lower pane below it.
    qem::forms::growToFit(this);
    loadFromProblem(problem);
}

DialogVOI::~DialogVOI()
{
    // The views only refer to the image lists, which go with the dialog's members before its windows.
    m_listCtrlAvailable->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_listCtrlIncluded->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_listCtrlZones->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
}

void DialogVOI::setUpZones()
{
    Env* environment = exhibition ? exhibition->getEnvironment() : nullptr;
    m_choiceZone->Append(_("Entire Environment"));
    // The whole environment holds the places its visitors stand, above its box too (over a floor where all
    // that stands is lower than a visitor's eye).
    Ogre::AxisAlignedBox whole =
        environment ? getNodeBoundingBox(environment->getNode()) : Ogre::AxisAlignedBox();
    if (environment)
        whole.merge(exhibition->standingRange());
    zoneBoxes.push_back(whole);

    Connectivity* structure = nullptr;
    if (environment) {
        try {
            structure = exhibition->structure(true);
        } catch (const std::exception& e) {
            // Without a structure the whole environment is the only zone.
            qem::logMessage(std::string("The environment's structure cannot be made: ") + e.what());
        }
    }
    const std::uint32_t cells = structure ? structure->getCellCount() : 0;
    for (std::uint32_t i = 0; i < cells; ++i) {
        const Cell* cell = structure->getCell(i);
        m_choiceZone->Append(qem::toWx(cell->getName()));
        zoneBoxes.push_back(cell->getBox());
    }

    setUpItemImages();

    if (cells == 0) {
        m_listCtrlZones->Hide();
        return;
    }
    const wxSize size = pictureSize(structure->getMapImage(), kTopViewSize);
    zoneImages = std::make_unique<wxImageList>(size.x, size.y, true, 1);
    zoneImages->Add(qem::fittedBitmap(structure->getMapImage(), size));
    for (std::uint32_t i = 0; i < cells; ++i)
        zoneImages->Add(qem::fittedBitmap(structure->getCell(i)->getTopView(), size));
    m_listCtrlZones->SetImageList(zoneImages.get(), wxIMAGE_LIST_NORMAL);
    m_listCtrlZones->InsertItem(0, _("Entire Environment"), 0);
    for (std::uint32_t i = 0; i < cells; ++i)
        m_listCtrlZones->InsertItem(long(i + 1), qem::toWx(structure->getCell(i)->getName()), int(i + 1));
    // The view is as high as a picture with its name under it, with the margin above repeated below, and the
    // scroll bar that a row of more zones than the view is wide needs.
    wxRect zone;
    if (m_listCtrlZones->GetItemRect(0, zone))
        m_listCtrlZones->SetMinSize(
            wxSize(-1, zone.GetBottom() + 1 + std::max(zone.y, 2) +
                           wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_listCtrlZones)));
}

void DialogVOI::setUpItemImages()
{
    if (!exhibition || exhibition->getItems().getItems().empty())
        return;
    const auto& items = exhibition->getItems().getItems();
    const wxSize size = pictureSize(items.front()->getThumbnail(), kThumbnailSize);
    itemImages = std::make_unique<wxImageList>(size.x, size.y, true, 1);
    for (const auto& item : items)
        itemImages->Add(qem::fittedBitmap(item->getThumbnail(), size));
    // Both views show the one list, which stays the dialog's.
    m_listCtrlAvailable->SetImageList(itemImages.get(), wxIMAGE_LIST_NORMAL);
    m_listCtrlIncluded->SetImageList(itemImages.get(), wxIMAGE_LIST_NORMAL);
}

void DialogVOI::loadFromProblem(ZOVProblem* loaded)
{
    problem = loaded;
    m_choiceZone->SetSelection(0);
    // An empty box is no zone's: the problem of a stop made before its exhibition had an environment, which
    // would otherwise take the first cell of whatever environment stands now and hide the items outside it.
    if (problem && problem->positionBox && !problem->positionBox->isNull()) {
        for (std::size_t zone = 1; zone < zoneBoxes.size(); ++zone) {
            if (zoneBoxes[zone].contains(*problem->positionBox)) {
                m_choiceZone->SetSelection(int(zone));
                break;
            }
        }
    }
    onZoneChanged();

    for (int k = 0; problem; ++k) {
        const ItemConstraintIds ids(k);
        const auto& constraints = problem->constraints;
        if (!constraints.count(ids.occlusion) || !constraints.count(ids.inView) ||
            !(constraints.count(ids.distance) || constraints.count(ids.size)) ||
            !constraints.count(ids.orientation))
            break;
        const std::vector<ZOVTarget*> targets = constraints.at(ids.occlusion)->getTargets();
        if (targets.empty() || !targets.front())
            continue;
        for (unsigned i = 0; i < m_listBoxAvailable->GetCount(); ++i) {
            const Item* item = itemAt(m_listBoxAvailable, int(i));
            if (item->getEntities().front() == targets.front()->entity) {
                m_listBoxAvailable->SetSelection(int(i));
                includeSelected(false);
                break;
            }
        }
    }
    m_listBoxAvailable->SetSelection(wxNOT_FOUND);
    m_listBoxIncluded->SetSelection(wxNOT_FOUND);
    // Opening the dialog only reads the problem: it is written anew at the author's first change of the
    // lists, or when a computation needs it to follow the items as they stand, and not before.
    problemFollowsLists = false;
    updateButtons();
}

void DialogVOI::onZoneChanged()
{
    m_listBoxAvailable->Clear();
    m_listCtrlAvailable->DeleteAllItems();
    m_listBoxIncluded->Clear();
    m_listCtrlIncluded->DeleteAllItems();

    const int zone = m_choiceZone->GetSelection();
    // The cells' boxes: each zone but the first is a cell's.
    const std::vector<Ogre::AxisAlignedBox> cells(zoneBoxes.empty() ? zoneBoxes.end() : zoneBoxes.begin() + 1,
                                                  zoneBoxes.end());
    if (exhibition) {
        for (const auto& item : exhibition->getItems().getItems()) {
            // An item whose model did not load has no entity to aim a constraint at.
            if (item->getEntities().empty())
                continue;
            if (zone > 0 &&
                !qem::standsInCell(getNodeBoundingBox(item->getNode()), std::size_t(zone - 1), cells))
                continue;
            insert(m_listBoxAvailable, m_listCtrlAvailable, item.get(), int(m_listBoxAvailable->GetCount()));
        }
    }

    m_buttonInclude->Disable();
    m_buttonRemove->Disable();
    m_buttonRemoveAll->Disable();
    m_buttonMoveDown->Disable();
    m_buttonMoveUp->Disable();
    panel->m_buttonFindBestCamera->Disable();
    m_buttonIncludeAll->Enable(!m_listBoxAvailable->IsEmpty());
}

void DialogVOI::includeSelected(bool rebuild)
{
    const int selected = m_listBoxAvailable->GetSelection();
    if (selected != wxNOT_FOUND) {
        Item* item = take(m_listBoxAvailable, m_listCtrlAvailable, selected);
        const int at =
            insert(m_listBoxIncluded, m_listCtrlIncluded, item, int(m_listBoxIncluded->GetCount()));
        selectOnly(m_listBoxIncluded, at);
        m_listCtrlIncluded->EnsureVisible(at);
    }
    if (rebuild)
        rebuildProblem();
}

void DialogVOI::onRemoveSelected()
{
    const int selected = m_listBoxIncluded->GetSelection();
    if (selected != wxNOT_FOUND)
        selectOnly(m_listBoxAvailable,
                   insertAvailable(take(m_listBoxIncluded, m_listCtrlIncluded, selected)));
    rebuildProblem();
}

void DialogVOI::onIncludeAll()
{
    while (!m_listBoxAvailable->IsEmpty())
        insert(m_listBoxIncluded, m_listCtrlIncluded, take(m_listBoxAvailable, m_listCtrlAvailable, 0),
               int(m_listBoxIncluded->GetCount()));
    selectOnly(m_listBoxIncluded, wxNOT_FOUND);
    rebuildProblem();
}

void DialogVOI::onRemoveAll()
{
    while (!m_listBoxIncluded->IsEmpty())
        insertAvailable(take(m_listBoxIncluded, m_listCtrlIncluded, 0));
    selectOnly(m_listBoxAvailable, wxNOT_FOUND);
    rebuildProblem();
}

void DialogVOI::onMoveDown()
{
    const int selected = m_listBoxIncluded->GetSelection();
    if (selected != wxNOT_FOUND && unsigned(selected) + 1 < m_listBoxIncluded->GetCount())
        swapIncluded(selected, selected + 1);
    rebuildProblem();
}

void DialogVOI::onMoveUp()
{
    const int selected = m_listBoxIncluded->GetSelection();
    if (selected != wxNOT_FOUND && selected > 0)
        swapIncluded(selected, selected - 1);
    rebuildProblem();
}

void DialogVOI::rebuildProblem()
{
    if (!problem)
        return;
    problemFollowsLists = true;
    scopelet::releaseConstraints(*problem);

    // The camera stands anywhere in the environment, or at eye height over a cell's floor; the search takes
    // only the places a visitor stands in either (PanelComputation).
    const int zone = std::max(0, m_choiceZone->GetSelection());
    auto position = std::make_unique<Ogre::AxisAlignedBox>(
        zone > 0 ? qem::standingSlab(zoneBoxes[std::size_t(zone)], qem::runtime().navigation.settings.height)
                 : zoneBoxes[0]);

    // The camera looks towards the middle of the included items, or anywhere it may stand when there are
    // none.
    std::unique_ptr<Ogre::AxisAlignedBox> lookAt;
    if (m_listBoxIncluded->IsEmpty()) {
        lookAt = std::make_unique<Ogre::AxisAlignedBox>(*position);
    } else {
        Ogre::AxisAlignedBox items;
        for (unsigned i = 0; i < m_listBoxIncluded->GetCount(); ++i)
            items.merge(addItemConstraints(int(i)));
        lookAt = std::make_unique<Ogre::AxisAlignedBox>(qem::middleOf(items));
    }

    scopelet::replaceProblemBounds(*problem, position.release(), lookAt.release(), Ogre::Radian(0),
                                   Ogre::Radian(0), Ogre::Radian(problem->minFOVy),
                                   Ogre::Radian(problem->maxFOVy));
    updateButtons();
}

Ogre::AxisAlignedBox DialogVOI::addItemConstraints(int index)
{
    Item* item = itemAt(m_listBoxIncluded, index);
    if (!item || item->getEntities().empty())
        return Ogre::AxisAlignedBox();
    const bool picture = modelTypeOf(item->getFile()) == qem::ModelPicture;
    const std::vector<Ogre::Entity*>& entities = item->getEntities();
    // A flat model (a sign, a shape cut from a sheet) is seen from its face, as a picture is: from behind, a
    // sheet drawn on one side shows nothing.
    const bool flat = picture || scopelet::flatFace(*entities.front());
    const Ogre::AxisAlignedBox box = getNodeBoundingBox(item->getNode());
    const qem::ItemConstraintNumbers numbers = qem::itemConstraintNumbers(
        index, int(m_listBoxIncluded->GetCount()), flat, box, includedItemsBox(),
        qem::framingAspectRatio(userCamera), Ogre::Radian((problem->minFOVy + problem->maxFOVy) / 2.0f));
    // One target for the item's first four constraints; it goes with the last of them to leave the problem.
    // The problem, emptied before the first item, holds none of these ids yet and so takes each.
    auto* target = new ZOVTarget(entities.front());
    const auto add = [&](ZOVConstraintType type, const std::string& id, ZOVTarget* on,
                         const qem::ConstraintNumbers& n, bool horizontal = false) {
        scopelet::ConstraintValues values;
        values.type = type;
        values.id = id;
        values.first = on;
        values.desired = n.desired;
        values.min = n.min;
        values.max = n.max;
        values.weight = n.weight;
        values.horizontal = horizontal;
        scopelet::addConstraint(*problem, scopelet::makeConstraint(values));
    };
    const ItemConstraintIds ids(index);
    add(ZOV_OCCLUSION, ids.occlusion, target, numbers.occlusion);
    add(ZOV_ORIENTATION, ids.orientation, target, numbers.orientation, true);
    add(ZOV_DISTANCE_TO_CAMERA, ids.distance, target, numbers.distance);
    add(ZOV_IN_VIEW_VOLUME, ids.inView, target, numbers.inView);
    // A model of several parts is whole only with each of them; a picture's back is its face's other side,
    // which a view from the front does not draw.
    for (std::size_t entity = 1; !picture && entity < entities.size(); ++entity)
        add(ZOV_IN_VIEW_VOLUME, ids.inViewOf(entity), new ZOVTarget(entities[entity]), numbers.inView);
    return box;
}

Ogre::AxisAlignedBox DialogVOI::includedItemsBox() const
{
    Ogre::AxisAlignedBox box;
    for (unsigned i = 0; i < m_listBoxIncluded->GetCount(); ++i) {
        const Item* item = itemAt(m_listBoxIncluded, int(i));
        if (item && !item->getEntities().empty())
            box.merge(getNodeBoundingBox(item->getNode()));
    }
    return box;
}

std::vector<qem::ItemTargets> DialogVOI::includedItemTargets() const
{
    std::vector<qem::ItemTargets> included;
    if (!problem)
        return included;
    // Every included item has its constraints since the last rebuild, which every computation follows: the
    // entity its occlusion constraint aims at, and those its in-view constraints do.
    const auto entityOf = [this](const std::string& id) -> Ogre::Entity* {
        const auto found = problem->constraints.find(id);
        if (found == problem->constraints.end() || found->second->targets.empty() ||
            !found->second->targets.front())
            return nullptr;
        return found->second->targets.front()->entity;
    };
    for (unsigned i = 0; i < m_listBoxIncluded->GetCount(); ++i) {
        const ItemConstraintIds ids{int(i)};
        qem::ItemTargets item;
        item.name = itemAt(m_listBoxIncluded, int(i))->getName();
        item.seen = entityOf(ids.occlusion);
        for (std::size_t entity = 0; Ogre::Entity* part = entityOf(ids.inViewOf(entity)); ++entity)
            item.parts.push_back(part);
        if (item.seen && !item.parts.empty())
            included.push_back(std::move(item));
    }
    return included;
}

void DialogVOI::cameraComputed(Ogre::Camera* camera, float quality)
{
    if (listener)
        listener->cameraComputed(camera, quality);
    if (!camera)
        return;
    qem::ComputationRun ran;
    ran.otherZones = zoneBoxes.size() > 1;
    ran.pixelAccurate = panel->searchedPixelAccurate();
    showViewWarning(qem::computedViewWarning(camera, includedItemTargets(), panel->cameraStands(), ran));
}

void DialogVOI::cameraEvaluated(Ogre::Camera* camera, float quality, std::string report)
{
    if (listener)
        listener->cameraEvaluated(camera, quality, std::move(report));
}

void DialogVOI::searchRunning(bool running)
{
    if (listener)
        listener->searchRunning(running);
}

void DialogVOI::showViewWarning(const wxString& text)
{
    // Nothing to lay out again when the row stays hidden.
    if (text.empty() && !m_textViewWarning->IsShown())
        return;
    m_textViewWarning->SetLabel(text);
    if (!text.empty()) {
        // The text takes the dialog's width beside the sign, in as many lines as it needs.
        const int margins = 4 * 5 + 2 * 5;
        m_textViewWarning->Wrap(
            std::max(200, GetClientSize().x - m_bitmapViewWarning->GetBestSize().x - margins));
    }
    GetSizer()->Show(m_sizerViewWarning, !text.empty(), true);
    // The dialog grows to hold the text below the lists rather than take its room from them.
    qem::forms::growToFit(this);
    Layout();
}

void DialogVOI::updateButtons()
{
    const int selected = m_listBoxIncluded->GetSelection();
    const unsigned included = m_listBoxIncluded->GetCount();
    m_buttonInclude->Enable(m_listBoxAvailable->GetSelection() != wxNOT_FOUND);
    m_buttonRemove->Enable(selected != wxNOT_FOUND);
    m_buttonIncludeAll->Enable(!m_listBoxAvailable->IsEmpty());
    m_buttonRemoveAll->Enable(included > 0);
    panel->m_buttonFindBestCamera->Enable(included > 0);
    m_buttonMoveDown->Enable(selected != wxNOT_FOUND && unsigned(selected) + 1 < included);
    m_buttonMoveUp->Enable(selected != wxNOT_FOUND && selected > 0);
}

int DialogVOI::itemIndex(const Item* item) const
{
    if (!exhibition)
        return -1;
    const auto& items = exhibition->getItems().getItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item)
            return int(i);
    return -1;
}

void DialogVOI::OnZoneThumbnailSelect(wxListEvent& event)
{
    m_choiceZone->SetSelection(int(event.GetIndex()));
    onZoneChanged();
}

void DialogVOI::OnZoneChange(wxCommandEvent&)
{
    onZoneChanged();
}

void DialogVOI::OnAvailableSelect(wxCommandEvent&)
{
    availableSelected();
}

void DialogVOI::OnIncludeClick(wxCommandEvent&)
{
    includeSelected(true);
}

void DialogVOI::OnAvailableIconActivate(wxListEvent& event)
{
    // A label no text entry has clears the selection, and nothing moves.
    const wxString label = m_listCtrlAvailable->GetItemText(event.GetIndex());
    m_listBoxAvailable->SetSelection(m_listBoxAvailable->FindString(label, true));
    includeSelected(true);
}

void DialogVOI::OnAvailableIconSelect(wxListEvent& event)
{
    m_listBoxAvailable->SetSelection(int(event.GetIndex()));
    availableSelected();
}

void DialogVOI::OnRemoveClick(wxCommandEvent&)
{
    onRemoveSelected();
}

void DialogVOI::OnIncludeAllClick(wxCommandEvent&)
{
    onIncludeAll();
}

void DialogVOI::OnRemoveAllClick(wxCommandEvent&)
{
    onRemoveAll();
}

void DialogVOI::OnIncludedSelect(wxCommandEvent&)
{
    includedSelected();
}

void DialogVOI::OnIncludedIconActivate(wxListEvent& event)
{
    m_listBoxIncluded->SetSelection(int(event.GetIndex()));
    onRemoveSelected();
}

void DialogVOI::OnIncludedIconSelect(wxListEvent& event)
{
    m_listBoxIncluded->SetSelection(int(event.GetIndex()));
    includedSelected();
}

void DialogVOI::OnMoveDownClick(wxCommandEvent&)
{
    onMoveDown();
}

void DialogVOI::OnMoveUpClick(wxCommandEvent&)
{
    onMoveUp();
}

void DialogVOI::availableSelected()
{
    m_listBoxIncluded->SetSelection(wxNOT_FOUND);
    selectionChanged();
}

void DialogVOI::includedSelected()
{
    m_listBoxAvailable->SetSelection(wxNOT_FOUND);
    selectionChanged();
}

void DialogVOI::selectionChanged()
{
    // A selection moves no item: a problem still as the dialog found it stays so.
    if (problemFollowsLists)
        rebuildProblem();
    else
        updateButtons();
}

int DialogVOI::insert(wxListBox* list, wxListCtrl* icons, Item* item, int index)
{
    const wxString name = qem::toWx(item->getName());
    list->Insert(name, unsigned(index), static_cast<void*>(item));
    icons->InsertItem(index, name, itemIndex(item));
    return index;
}

int DialogVOI::insertAvailable(Item* item)
{
    const int place = itemIndex(item);
    int index = 0;
    while (unsigned(index) < m_listBoxAvailable->GetCount() &&
           itemIndex(itemAt(m_listBoxAvailable, index)) < place)
        ++index;
    return insert(m_listBoxAvailable, m_listCtrlAvailable, item, index);
}

Item* DialogVOI::take(wxListBox* list, wxListCtrl* icons, int index)
{
    Item* item = itemAt(list, index);
    list->Delete(unsigned(index));
    icons->DeleteItem(index);
    return item;
}

void DialogVOI::selectOnly(wxListBox* list, int index)
{
    // A list whose selected entry was deleted may have passed the selection on to the next one (GTK does):
    // both lists are set anew.
    wxListBox* other = list == m_listBoxAvailable ? m_listBoxIncluded : m_listBoxAvailable;
    other->SetSelection(wxNOT_FOUND);
    list->SetSelection(index);
}

void DialogVOI::swapIncluded(int a, int b)
{
    Item* first = itemAt(m_listBoxIncluded, a);
    Item* second = itemAt(m_listBoxIncluded, b);
    const auto put = [this](int index, Item* item) {
        const wxString name = qem::toWx(item->getName());
        m_listBoxIncluded->SetString(unsigned(index), name);
        m_listBoxIncluded->SetClientData(unsigned(index), item);
        m_listCtrlIncluded->SetItemText(index, name);
        m_listCtrlIncluded->SetItemImage(index, itemIndex(item));
    };
    put(a, second);
    put(b, first);
    m_listBoxIncluded->SetSelection(b);
}

Item* DialogVOI::itemAt(const wxListBox* list, int index) const
{
    return static_cast<Item*>(list->GetClientData(unsigned(index)));
}

void qem::runStopViewpointDialog(wxWindow* parent, Exhibition* exhibition, ZOVProblem* problem,
                                 ListenerComputation* listener)
{
    RuntimeState& state = runtime();
    if (!exhibition || !problem || !state.engine)
        return;
    DialogVOI dialog(parent, exhibition, state.engineCamera, state.view.firstPersonCamera, state.engine.get(),
                     problem, listener);
    dialog.ShowModal();
}
