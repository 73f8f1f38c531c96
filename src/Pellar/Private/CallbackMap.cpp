#include <Pellar/Private/CallbackMap.h>

namespace pel {

thread_local const CallbackFrame* CallbackFrame::top = nullptr;

int CallbackFrame::CallsHere(const void* callee)
{
    int calls = 0;
    for (const CallbackFrame* frame = top; frame; frame = frame->below)
        calls += frame->callee == callee;
    return calls;
}

} // namespace pel
