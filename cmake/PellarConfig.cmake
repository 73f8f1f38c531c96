include(CMakeFindDependencyMacro)
find_dependency(Boost COMPONENTS thread)
include("${CMAKE_CURRENT_LIST_DIR}/PellarTargets.cmake")
