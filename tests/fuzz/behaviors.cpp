// Behaviour lists as the document stores them, and the text form of conditions and actions, each shown and
// written again.

#include "FuzzSupport.h"

#include "Behavior.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(qem::fuzz::text(data, size));
    // The text form alone, as a condition and as an action.
    if (std::unique_ptr<Condition> condition = Condition::fromString(input)) {
        condition->describe();
        condition->toMFString();
        Condition::fromString(condition->encode());
    }
    if (std::unique_ptr<Action> action = Action::fromString(input)) {
        action->describe();
        action->toMFString();
        Action::fromString(action->encode());
    }
    // A "behaviors" element.
    TiXmlDocument document;
    if (const TiXmlElement* root = qem::fuzz::parse(document, input)) {
        BehaviorList list(root);
        list.describe();
        std::unique_ptr<TiXmlElement> written(list.toXml());
        BehaviorList again(written.get());
    }
    return 0;
}
