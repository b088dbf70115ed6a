#include "Condition.h"

#include "BehaviorText.h"
#include "NumberText.h"

#include <wx/translation.h>

using namespace qem::behavior;

Condition::Condition() : Condition(Always)
{
}

Condition::Condition(int type) : mType(type)
{
}

Condition::~Condition() = default;

std::string Condition::encode() const
{
    return storedText(mType, {});
}

std::string Condition::describe() const
{
    return _("unconditionally").utf8_string();
}

std::string Condition::toMFString() const
{
    return fieldText(mType, {});
}

std::unique_ptr<Condition> Condition::fromString(const std::string& text)
{
    const std::vector<std::string> fields = splitFields(text);
    const std::string name = field(fields, 1);
    const auto number = [&](std::size_t index) { return qem::parseReal(field(fields, index)); };
    switch (qem::parseUnsigned(fields[0])) {
    case TimeSpent:
        return std::make_unique<CETime>(number(1));
    case ItemClicked:
        return std::make_unique<CIClick>(name);
    case NearItem:
        return std::make_unique<CINear>(name, number(2));
    case FarFromItem:
        return std::make_unique<CIFar>(name, number(2));
    case NearStop:
        return std::make_unique<CSNear>(name, number(2));
    case FarFromStop:
        return std::make_unique<CSFar>(name, number(2));
    case LinkSelected:
        return std::make_unique<CLink>(name);
    default:
        return std::make_unique<Condition>();
    }
}

CETime::CETime(float seconds) : Condition(TimeSpent), mSeconds(seconds)
{
}

std::string CETime::encode() const
{
    return storedText(getType(), {dataNumber(mSeconds)});
}

std::string CETime::describe() const
{
    return displayText(_("timeSpent("), {displayNumber(mSeconds)});
}

std::string CETime::toMFString() const
{
    return fieldText(getType(), {dataNumber(mSeconds)});
}

CItem::CItem(int type, std::string item) : Condition(type), TargetName(std::move(item))
{
}

std::string CItem::encode() const
{
    return storedText(getType(), {getName()});
}

std::string CItem::toMFString() const
{
    return fieldText(getType(), {getName()});
}

CIClick::CIClick(std::string item) : CItem(ItemClicked, std::move(item))
{
}

std::string CIClick::describe() const
{
    return displayText(_("itemSelected("), {getName()});
}

CINear::CINear(std::string item, float distance) : CItem(NearItem, std::move(item)), mDistance(distance)
{
}

std::string CINear::encode() const
{
    return storedText(getType(), {getName(), dataNumber(mDistance)});
}

std::string CINear::describe() const
{
    return displayText(_("closeToItem("), {getName(), displayNumber(mDistance)});
}

std::string CINear::toMFString() const
{
    return fieldText(getType(), {getName(), dataNumber(mDistance)});
}

CIFar::CIFar(std::string item, float distance) : CItem(FarFromItem, std::move(item)), mDistance(distance)
{
}

std::string CIFar::encode() const
{
    return storedText(getType(), {getName(), dataNumber(mDistance)});
}

std::string CIFar::describe() const
{
    return displayText(_("farFromItem("), {getName(), displayNumber(mDistance)});
}

std::string CIFar::toMFString() const
{
    return fieldText(getType(), {getName(), dataNumber(mDistance)});
}

CStop::CStop(int type, std::string stop) : Condition(type), TargetName(std::move(stop))
{
}

std::string CStop::encode() const
{
    return storedText(getType(), {getName()});
}

std::string CStop::toMFString() const
{
    return fieldText(getType(), {getName()});
}

CSNear::CSNear(std::string stop, float distance) : CStop(NearStop, std::move(stop)), mDistance(distance)
{
}

std::string CSNear::encode() const
{
    return storedText(getType(), {getName(), dataNumber(mDistance)});
}

std::string CSNear::describe() const
{
    return displayText(_("closeToStop("), {getName(), displayNumber(mDistance)});
}

std::string CSNear::toMFString() const
{
    return fieldText(getType(), {getName(), dataNumber(mDistance)});
}

CSFar::CSFar(std::string stop, float distance) : CStop(FarFromStop, std::move(stop)), mDistance(distance)
{
}

std::string CSFar::encode() const
{
    return storedText(getType(), {getName(), dataNumber(mDistance)});
}

std::string CSFar::describe() const
{
    return displayText(_("farFromStop("), {getName(), displayNumber(mDistance)});
}

std::string CSFar::toMFString() const
{
    return fieldText(getType(), {getName(), dataNumber(mDistance)});
}

CLink::CLink(std::string link) : Condition(LinkSelected), TargetName(std::move(link))
{
}

std::string CLink::encode() const
{
    return storedText(getType(), {getName()});
}

// The closing text carries a blank after the parenthesis.
std::string CLink::describe() const
{
    return displayText(_("linkSelected("), {getName()}, ") ");
}

std::string CLink::toMFString() const
{
    return fieldText(getType(), {getName()});
}
