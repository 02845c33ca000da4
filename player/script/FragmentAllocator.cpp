#include "script/FragmentAllocator.h"

namespace KOLVO {

namespace {

thread_local StringArena* t_arena = nullptr;

} // namespace

FragmentArena::Scope::Scope(StringArena* arena)
    : m_outer(t_arena)
{
    t_arena = arena;
}

FragmentArena::Scope::~Scope()
{
    t_arena = m_outer;
}

StringArena* FragmentArena::Current()
{
    return t_arena;
}

} // namespace KOLVO
