# The action scenes' tests (command menu, both sides' actions, spells, status effects); included from
# this folder's CMakeLists.txt inside its check for the kit and the headless host.
file(GLOB battle_actions_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/actions_*.cpp)
add_executable(battle_actions_tests ${battle_actions_test_sources} ${CMAKE_CURRENT_LIST_DIR}/battle_fixture.cpp)
target_link_libraries(battle_actions_tests PRIVATE gorvane_game game_kit host_headless winbase GTest::gtest_main)
if(TARGET gorvane_resources)
  target_link_libraries(battle_actions_tests PRIVATE gorvane_resources)
endif()
gtest_discover_tests(battle_actions_tests)
