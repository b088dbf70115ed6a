#pragma once

// The conditions of behaviours: when a behaviour's action runs. The visit engine tests them; the editor's
// dialogs build them with the constructors below; documents and description links carry them in their text
// form ("3#Vase#2.5"). Texts are UTF-8.

#include "TargetName.h"

#include <memory>
#include <string>

class Condition
{
public:
    enum Type : int
    {
        Always = 0,
        TimeSpent = 1,
        ItemClicked = 2,
        NearItem = 3,
        FarFromItem = 4,
        NearStop = 5,
        FarFromStop = 6,
        LinkSelected = 7,
    };

    /// The unconditional condition.
    Condition();
    virtual ~Condition();

    int getType() const { return mType; }

    /// The text form: the type, then each parameter, joined by "#"; numbers with one decimal, always with a
    /// decimal point. Names are written as they stand, so a name holding "#" does not read back whole.
    virtual std::string encode() const;
    /// The text shown to the author: a translated prefix, the parameters and a closing parenthesis.
    virtual std::string describe() const;
    /// The values as the content of a VRML97/X3D multiple-string field: each quoted (and escaped), separated
    /// by one blank.
    virtual std::string toMFString() const;

    /// Reads the text form. Never fails: types outside 1 to 7, and text that does not start with a number,
    /// give the unconditional condition; a missing name is empty and a missing or unreadable number is 0.
    static std::unique_ptr<Condition> fromString(const std::string& text);
    /// A new condition of the type with the parameters it takes (a name, a number or both); none for a type
    /// outside 0 to 7. The text form and the condition dialog both make conditions here.
    static std::unique_ptr<Condition> make(int type, const std::string& name, float number);

protected:
    explicit Condition(int type);

private:
    int mType;
};

/// Holds once the visitor has spent more than the seconds in the current stop.
class CETime : public Condition
{
public:
    explicit CETime(float seconds);
    float getSeconds() const { return mSeconds; }

    std::string encode() const override;
    std::string describe() const override;
    std::string toMFString() const override;

private:
    float mSeconds;
};

namespace qem {

/// A condition on a named item, stop or link: the name follows the type in the text forms.
class NamedCondition : public Condition, public TargetName
{
public:
    std::string encode() const override;
    std::string toMFString() const override;

protected:
    NamedCondition(int type, std::string name);
};

/// A closeness condition on a named item or stop: the distance (metres) follows the name in the text forms.
template <class Named> class DistanceCondition : public Named
{
public:
    float getDistance() const { return mDistance; }

    std::string encode() const override;
    std::string toMFString() const override;

protected:
    DistanceCondition(int type, std::string name, float distance);

private:
    float mDistance;
};

} // namespace qem

/// A condition on an item, named by the subclass's type.
class CItem : public qem::NamedCondition
{
protected:
    CItem(int type, std::string item);
};

/// Holds when the visitor clicks the item.
class CIClick : public CItem
{
public:
    explicit CIClick(std::string item);
    std::string describe() const override;
};

extern template class qem::DistanceCondition<CItem>;

/// Holds while the visitor is closer to the item than the distance (metres).
class CINear : public qem::DistanceCondition<CItem>
{
public:
    CINear(std::string item, float distance);
    std::string describe() const override;
};

/// Holds while the visitor is farther from the item than the distance (metres).
class CIFar : public qem::DistanceCondition<CItem>
{
public:
    CIFar(std::string item, float distance);
    std::string describe() const override;
};

/// A condition on a stop, named by the subclass's type.
class CStop : public qem::NamedCondition
{
protected:
    CStop(int type, std::string stop);
};

extern template class qem::DistanceCondition<CStop>;

/// Holds while the visitor is closer to the stop's viewpoint than the distance (metres).
class CSNear : public qem::DistanceCondition<CStop>
{
public:
    CSNear(std::string stop, float distance);
    std::string describe() const override;
};

/// Holds while the visitor is farther from the stop's viewpoint than the distance (metres).
class CSFar : public qem::DistanceCondition<CStop>
{
public:
    CSFar(std::string stop, float distance);
    std::string describe() const override;
};

/// Holds when the visitor selects the link of that name in the stop's description.
class CLink : public qem::NamedCondition
{
public:
    explicit CLink(std::string link);
    std::string describe() const override;
};
