/*
 * Builds, encodes, describes and runs behaviour actions. make maps each Type value to its class,
 * and fromString reads the type from the text form's first field and passes the second field to
 * make as the name. The base class writes only its type in the text forms; NamedAction adds the
 * name, and each item and stop class has its own display text. execute and setExecutor share one
 * function-local executor, so an action runs only after the engine has installed one.
 */
#include "Action.h"

#include "BehaviorText.h"
#include "NumberText.h"

#include <wx/translation.h>

using namespace qem::behavior;

namespace {

// Made on first use and kept for the life of the process; it starts empty, and execute treats an
// empty executor as none.
Action::Executor& installedExecutor()
{
    static Action::Executor executor;
    return executor;
}

// Actions put no blank between the quoted type and the quoted name, unlike conditions.
constexpr std::string_view kNoBlank;

} // namespace

// Delegates with Plain, so a default-made action has type 0.
Action::Action() : Action(Plain)
{
}

Action::Action(int type) : mType(type)
{
}

Action::~Action() = default;

// Only the type is stored, because the base class has no name.
std::string Action::encode() const
{
    return storedText(mType, {});
}

std::string Action::describe() const
{
    return _("ChangeStop").utf8_string();
}

std::string Action::toMFString() const
{
    return fieldText(mType, {});
}

void Action::execute() const
{
    // An empty std::function converts to false, so with no executor installed the call does
    // nothing.
    if (const Executor& executor = installedExecutor())
        executor(*this);
}

void Action::setExecutor(Executor executor)
{
    installedExecutor() = std::move(executor);
}

std::unique_ptr<Action> Action::make(int type, const std::string& name)
{
    // Each enumerator has its own class. Plain ignores name, and any other value, negative ones
    // included, gives null.
    switch (type) {
    case Plain:
        return std::make_unique<Action>();
    case Highlight:
        return std::make_unique<AIHighlight>(name);
    case Unhighlight:
        return std::make_unique<AIUnhighlight>(name);
    case ShowItem:
        return std::make_unique<AIShow>(name);
    case HideItem:
        return std::make_unique<AIHide>(name);
    case ShowPath:
        return std::make_unique<ASShow>(name);
    case Transport:
        return std::make_unique<ASTransport>(name);
    case Teleport:
        return std::make_unique<ASTeleport>(name);
    case ChangeTour:
        return std::make_unique<ATour>(name);
    default:
        return nullptr;
    }
}

std::unique_ptr<Action> Action::fromString(const std::string& text)
{
    // Empty text is not parsed and gives the plain action.
    if (text.empty())
        return std::make_unique<Action>();
    const std::vector<std::string> fields = splitFields(text);
    const std::uint32_t type = qem::parseUnsigned(fields[0]);
    // Types 0 to 8 go to make, so text such as "5#Hall" makes an ASShow. A larger number gives
    // null without calling make.
    return type <= ChangeTour ? make(static_cast<int>(type), field(fields, 1)) : nullptr;
}

namespace qem {

NamedAction::NamedAction(int type, std::string name) : Action(type), TargetName(std::move(name))
{
}

std::string NamedAction::encode() const
{
    // The name is the one value stored after the type.
    return storedText(getType(), {getName()});
}

std::string NamedAction::toMFString() const
{
    return fieldText(getType(), {getName()}, kNoBlank);
}

} // namespace qem

AItem::AItem(int type, std::string item) : NamedAction(type, std::move(item))
{
}

AIHighlight::AIHighlight(std::string item) : AItem(Highlight, std::move(item))
{
}

std::string AIHighlight::describe() const
{
    return displayText(_("itemHighlight("), {getName()});
}

AIUnhighlight::AIUnhighlight(std::string item) : AItem(Unhighlight, std::move(item))
{
}

std::string AIUnhighlight::describe() const
{
    return displayText(_("itemUnhighlight("), {getName()});
}

AIShow::AIShow(std::string item) : AItem(ShowItem, std::move(item))
{
}

std::string AIShow::describe() const
{
    return displayText(_("itemShow("), {getName()});
}

AIHide::AIHide(std::string item) : AItem(HideItem, std::move(item))
{
}

std::string AIHide::describe() const
{
    return displayText(_("itemHide("), {getName()});
}

AStop::AStop(int type, std::string stop) : NamedAction(type, std::move(stop))
{
}

ASShow::ASShow(std::string stop) : AStop(ShowPath, std::move(stop))
{
}

std::string ASShow::describe() const
{
    return displayText(_("showPath("), {getName()});
}

ASTransport::ASTransport(std::string stop) : AStop(Transport, std::move(stop))
{
}

std::string ASTransport::describe() const
{
    return displayText(_("transport("), {getName()});
}

ASTeleport::ASTeleport(std::string stop) : AStop(Teleport, std::move(stop))
{
}

std::string ASTeleport::describe() const
{
    return displayText(_("teleport("), {getName()});
}

ATour::ATour(std::string tour) : NamedAction(ChangeTour, std::move(tour))
{
}
