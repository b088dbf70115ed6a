/*
 * Implements the text forms and the factory of the condition hierarchy. fromString splits the
 * stored text and hands the type, name and number to make, which maps each type number to its
 * class. encode, toMFString and describe build their text through the shared BehaviorText helpers,
 * each class passing its parameters in field order. NamedCondition writes the name after the type,
 * and DistanceCondition adds the distance after the name for item and stop closeness.
 */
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
    // The unconditional condition has no parameters, so its stored text is the type alone, "0".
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

std::unique_ptr<Condition> Condition::make(int type, const std::string& name, float number)
{
    // Each type of the enum maps to exactly one class. A type that takes only a name or only a
    // number ignores the other argument.
    switch (type) {
    case Always:
        return std::make_unique<Condition>();
    case TimeSpent:
        return std::make_unique<CETime>(number);
    case ItemClicked:
        return std::make_unique<CIClick>(name);
    case NearItem:
        return std::make_unique<CINear>(name, number);
    case FarFromItem:
        return std::make_unique<CIFar>(name, number);
    case NearStop:
        return std::make_unique<CSNear>(name, number);
    case FarFromStop:
        return std::make_unique<CSFar>(name, number);
    case LinkSelected:
        return std::make_unique<CLink>(name);
    default:
        return nullptr;
    }
}

std::unique_ptr<Condition> Condition::fromString(const std::string& text)
{
    // splitFields always yields at least one field, so fields[0] is safe even for empty text.
    const std::vector<std::string> fields = splitFields(text);
    const std::uint32_t type = qem::parseUnsigned(fields[0]);
    // A time's number stands where the other kinds have their name.
    const float number = qem::parseReal(field(fields, type == TimeSpent ? 1 : 2));
    // The type is unsigned, so this one test bounds it to 0 to 7, and make returns a condition for
    // every value in that range; fromString therefore never returns null. "3#Vase#2.5" becomes
    // CINear("Vase", 2.5), and "1#12.0" becomes CETime(12).
    const bool known = type <= LinkSelected;
    return known ? make(static_cast<int>(type), field(fields, 1), number) : std::make_unique<Condition>();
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

namespace qem {

NamedCondition::NamedCondition(int type, std::string name) : Condition(type), TargetName(std::move(name))
{
}

std::string NamedCondition::encode() const
{
    return storedText(getType(), {getName()});
}

std::string NamedCondition::toMFString() const
{
    return fieldText(getType(), {getName()});
}

template <class Named>
DistanceCondition<Named>::DistanceCondition(int type, std::string name, float distance)
    : Named(type, std::move(name)), mDistance(distance)
{
}

template <class Named> std::string DistanceCondition<Named>::encode() const
{
    // this-> is needed because the base is a template parameter. CINear("Vase", 2.5) gives
    // "3#Vase#2.5", which fromString reads back as the same condition.
    return storedText(this->getType(), {this->getName(), dataNumber(mDistance)});
}

template <class Named> std::string DistanceCondition<Named>::toMFString() const
{
    return fieldText(this->getType(), {this->getName(), dataNumber(mDistance)});
}

// The member definitions exist only in this file, so these two instantiations, matched by the
// extern declarations in the header, are the only DistanceCondition types that link.
template class DistanceCondition<CItem>;
template class DistanceCondition<CStop>;

} // namespace qem

CItem::CItem(int type, std::string item) : NamedCondition(type, std::move(item))
{
}

CIClick::CIClick(std::string item) : CItem(ItemClicked, std::move(item))
{
}

std::string CIClick::describe() const
{
    return displayText(_("itemSelected("), {getName()});
}

CINear::CINear(std::string item, float distance) : DistanceCondition(NearItem, std::move(item), distance)
{
}

std::string CINear::describe() const
{
    return displayText(_("closeToItem("), {getName(), displayNumber(getDistance())});
}

CIFar::CIFar(std::string item, float distance) : DistanceCondition(FarFromItem, std::move(item), distance)
{
}

std::string CIFar::describe() const
{
    return displayText(_("farFromItem("), {getName(), displayNumber(getDistance())});
}

CStop::CStop(int type, std::string stop) : NamedCondition(type, std::move(stop))
{
}

CSNear::CSNear(std::string stop, float distance) : DistanceCondition(NearStop, std::move(stop), distance)
{
}

std::string CSNear::describe() const
{
    return displayText(_("closeToStop("), {getName(), displayNumber(getDistance())});
}

CSFar::CSFar(std::string stop, float distance) : DistanceCondition(FarFromStop, std::move(stop), distance)
{
}

std::string CSFar::describe() const
{
    return displayText(_("farFromStop("), {getName(), displayNumber(getDistance())});
}

CLink::CLink(std::string link) : NamedCondition(LinkSelected, std::move(link))
{
}

// The closing text carries a blank after the parenthesis.
std::string CLink::describe() const
{
    return displayText(_("linkSelected("), {getName()}, ") ");
}
