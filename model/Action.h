#pragma once

// The actions of behaviours: what a behaviour does once its condition holds. Documents and description links
// carry them in their text form ("5#Hall"). Running an action belongs to the visit engine, which the model
// never links: the engine installs its runner with Action::setExecutor and Action::execute calls it.

#include "TargetName.h"

#include <functional>
#include <memory>
#include <string>

class Action
{
public:
    enum Type : int
    {
        Plain = 0, ///< does nothing when run; link behaviours carry it
        Highlight = 1,
        Unhighlight = 2,
        ShowItem = 3,
        HideItem = 4,
        ShowPath = 5,
        Transport = 6,
        Teleport = 7,
        ChangeTour = 8,
    };

    /// How an action runs in a visit; supplied by the visit engine.
    using Executor = std::function<void(const Action&)>;

    /// The plain action.
    Action();
    virtual ~Action();

    int getType() const { return mType; }

    /// The text form: the type, then the name, joined by "#".
    virtual std::string encode() const;
    /// The text shown to the author; the plain action, and one that changes the tour, show "ChangeStop".
    virtual std::string describe() const;
    /// The values as the content of a VRML97/X3D multiple-string field, each quoted (and escaped); the type
    /// and the name follow each other with no blank between them.
    virtual std::string toMFString() const;

    /// Runs the action in the current visit through the installed executor; nothing without one.
    void execute() const;
    /// Installs (or, with an empty function, removes) the process's executor.
    static void setExecutor(Executor executor);

    /// Reads the text form: empty text, type 0 and text that does not start with a number give the plain
    /// action; a type above 8 gives none. A missing name is empty.
    static std::unique_ptr<Action> fromString(const std::string& text);
    /// A new action of the type, naming `name` (the plain action names nothing); none for a type outside 0 to
    /// 8. The text form and the action dialog both make actions here.
    static std::unique_ptr<Action> make(int type, const std::string& name);

protected:
    explicit Action(int type);

private:
    int mType;
};

namespace qem {

/// An action on a named item, stop or tour: the name follows the type in the text forms.
class NamedAction : public Action, public TargetName
{
public:
    std::string encode() const override;
    std::string toMFString() const override;

protected:
    NamedAction(int type, std::string name);
};

} // namespace qem

/// An action on an item, named by the subclass's type.
class AItem : public qem::NamedAction
{
protected:
    AItem(int type, std::string item);
};

class AIHighlight : public AItem
{
public:
    explicit AIHighlight(std::string item);
    std::string describe() const override;
};

class AIUnhighlight : public AItem
{
public:
    explicit AIUnhighlight(std::string item);
    std::string describe() const override;
};

class AIShow : public AItem
{
public:
    explicit AIShow(std::string item);
    std::string describe() const override;
};

class AIHide : public AItem
{
public:
    explicit AIHide(std::string item);
    std::string describe() const override;
};

/// An action on a stop, named by the subclass's type.
class AStop : public qem::NamedAction
{
protected:
    AStop(int type, std::string stop);
};

/// Shows the path to the stop.
class ASShow : public AStop
{
public:
    explicit ASShow(std::string stop);
    std::string describe() const override;
};

/// Carries the visitor along the path to the stop.
class ASTransport : public AStop
{
public:
    explicit ASTransport(std::string stop);
    std::string describe() const override;
};

/// Moves the visitor to the stop at once.
class ASTeleport : public AStop
{
public:
    explicit ASTeleport(std::string stop);
    std::string describe() const override;
};

/// Changes the visit's tour. It has no display text of its own: it shows the plain action's.
class ATour : public qem::NamedAction
{
public:
    explicit ATour(std::string tour);
};
