#pragma once

#include <map>
#include <string>

namespace mofu {
class Main;
}

namespace mofu::test {

// The game state and the save store each name a type SaveValue, so the game state is built in a unit
// of its own. Writes the data files into `folder` (only the image keys given; every other table empty)
// and stores the game state in main.pro.
void buildTestPro(Main& main, const std::string& folder, const std::map<int, int>& chickenKeys,
                  const std::map<int, int>& enemyKeys);
void setTutoStop(Main& main, bool tutoStopFlg, bool tutoStopKyoukaFlg);

}  // namespace mofu::test
