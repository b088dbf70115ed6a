/*
 * Each instance points at its Stop, keeps a place in the tour graph, and keeps its transitions (a
 * BehaviorList) and successor pointers paired by index. An instance read from a document has
 * transitions but no successors until linkSuccessors matches each transition's target name against
 * the tour's instances and drops the ones that match none. Every later removal erases the same
 * index from both lists, and toXml writes the place back as the "x y" text readPosition reads.
 */
#include "StopInstance.h"

#include "ErrorReport.h"
#include "NumberText.h"
#include "SceneHelpers.h"
#include "Stops.h"

#include <OgreMath.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace {

/// A graph coordinate as stored: truncated toward zero, kept within 32 bits (a value that is no number reads
/// as 0).
std::int32_t coordinate(double value)
{
    // Infinities fail this test too, so +inf reads as 0, not as the largest coordinate.
    if (!std::isfinite(value))
        return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamping in double before the cast keeps the conversion defined: 3e9 stores 2147483647, and
    // -7.9 truncates to -7.
    return static_cast<std::int32_t>(std::trunc(std::min(std::max(value, low), high)));
}

/// The two numbers of "x y"; 0 0 unless both are there.
StopInstance::Point readPosition(const std::string& text)
{
    std::istringstream words(text);
    std::string first, second;
    // Words after the second are ignored; with fewer than two the place is the origin.
    if (!(words >> first >> second))
        return {0, 0};
    return {coordinate(qem::parseReal(first)), coordinate(qem::parseReal(second))};
}

std::unique_ptr<Condition> readCondition(const TiXmlElement* element)
{
    // A missing "entry" or "exit" child means no condition, and toXml then leaves that child out.
    if (!element)
        return nullptr;
    return Condition::fromString(qem::attributeText(element, "condition"));
}

TiXmlElement* conditionElement(const char* name, const Condition& condition)
{
    auto* element = new TiXmlElement(name);
    element->SetAttribute("condition", condition.encode());
    return element;
}

/// The stop a transition leads to: the name its action carries (none for an action without a name).
const std::string* targetOf(const Behavior& transition)
{
    // Only an action that is a qem::TargetName names a stop; the returned pointer lives as long as
    // that action does.
    const auto* named = dynamic_cast<const qem::TargetName*>(transition.action.get());
    return named ? &named->getName() : nullptr;
}

} // namespace

StopInstance::StopInstance(Stop& stop, const qem::RandomRange& random) : mStop(&stop)
{
    drawPlace(random);
}

void StopInstance::drawPlace(const qem::RandomRange& random)
{
    const auto draw = [&random](float low, float high) {
        // An empty std::function tests false, so the default argument falls back to Ogre's own
        // generator.
        return random ? random(low, high) : Ogre::Math::RangeRandom(low, high);
    };
    x = coordinate(draw(25.0f, 500.0f));
    y = coordinate(draw(25.0f, 500.0f));
}

StopInstance::StopInstance(const TiXmlElement& element, Stop& stop)
    : mTransitions(element.FirstChildElement("behaviors")),
      mEntry(readCondition(element.FirstChildElement("entry"))),
      mExit(readCondition(element.FirstChildElement("exit"))), mStop(&stop)
{
    const Point position = readPosition(qem::attributeText(&element, "position"));
    x = position.x;
    y = position.y;
}

StopInstance::~StopInstance() = default;

const Ogre::Image& StopInstance::getThumbnail() const
{
    return mStop->getViewpoint().getImage();
}

double StopInstance::getRadius() const
{
    const Ogre::Image& thumbnail = getThumbnail();
    // Halves are taken in whole pixels before widening: a 127 x 95 thumbnail gives 63 and 47, a
    // radius of about 80.6.
    const double halfWidth = static_cast<double>(thumbnail.getWidth() / 2);
    const double halfHeight = static_cast<double>(thumbnail.getHeight() / 2);
    return std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight) + 2.0;
}

void StopInstance::linkSuccessors(const std::vector<StopInstance*>& instances)
{
    mSuccessors.clear();
    std::size_t i = 0;
    // i advances only past a kept transition: erasing transition i moves the next one into slot i,
    // and a successor is pushed only when kept, so transitions to A, an unknown name and B end as
    // A and B with successors A and B.
    while (i < mTransitions.size()) {
        StopInstance* successor = nullptr;
        if (const std::string* target = targetOf(mTransitions.at(i))) {
            for (StopInstance* instance : instances) {
                if (instance->getStopName() == *target) {
                    successor = instance;
                    break;
                }
            }
        }
        if (successor) {
            mSuccessors.push_back(successor);
            ++i;
        } else {
            qem::logMessage("The transition \"" + mTransitions.at(i).describe() + "\" of the stop \"" +
                            getStopName() + "\" leads to no stop of its tour and was left out.");
            mTransitions.erase(i);
        }
    }
}

void StopInstance::addTransition(std::unique_ptr<Condition> condition, std::unique_ptr<Action> action,
                                 StopInstance* target)
{
    mTransitions.add(std::make_unique<Behavior>(std::move(condition), std::move(action)));
    // The target is stored as given, unchecked against the tour, at the index of the transition
    // just added.
    mSuccessors.push_back(target);
}

bool StopInstance::hasSuccessor(const StopInstance* instance) const
{
    return std::find(mSuccessors.begin(), mSuccessors.end(), instance) != mSuccessors.end();
}

void StopInstance::removeSuccessor(const StopInstance* instance)
{
    // Walking down from the end lets an erase at i leave the lower, unvisited indices in place,
    // and every transition to `instance` goes, not only the first.
    for (std::size_t i = mSuccessors.size(); i-- > 0;) {
        if (mSuccessors[i] == instance) {
            mSuccessors.erase(mSuccessors.begin() + static_cast<std::ptrdiff_t>(i));
            mTransitions.erase(i);
        }
    }
}

void StopInstance::removeTransition(const Behavior* transition)
{
    for (std::size_t i = 0; i < mTransitions.size(); ++i) {
        // Matched by address, so an equal but distinct Behavior is left alone.
        if (&mTransitions.at(i) == transition) {
            mTransitions.erase(i);
            mSuccessors.erase(mSuccessors.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void StopInstance::setEntry(std::unique_ptr<Condition> condition)
{
    mEntry = std::move(condition);
}

void StopInstance::setExit(std::unique_ptr<Condition> condition)
{
    mExit = std::move(condition);
}

std::string StopInstance::getStopName() const
{
    return mStop->getName();
}

StopInstance::Point StopInstance::getCenter() const
{
    const Ogre::Image& thumbnail = getThumbnail();
    return {x + static_cast<std::int32_t>(thumbnail.getWidth() / 2),
            y + static_cast<std::int32_t>(thumbnail.getHeight() / 2)};
}

TiXmlElement* StopInstance::toXml() const
{
    auto* element = new TiXmlElement("stop");
    element->SetAttribute("name", getStopName());
    element->SetAttribute("position", std::to_string(x) + " " + std::to_string(y));
    // LinkEndChild hands each child to the new element; the caller owns the whole tree returned.
    if (mEntry)
        element->LinkEndChild(conditionElement("entry", *mEntry));
    if (mExit)
        element->LinkEndChild(conditionElement("exit", *mExit));
    element->LinkEndChild(mTransitions.toXml());
    return element;
}
