// The demo's fresh game directory: its computer houses at the level the
// player asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/DemoGame.h"
#include "state/StateFile.h"
#include "state/YearFields.h"

namespace seneschal {
namespace {

// Makes a demo directory for each of three levels, reads its state file back and checks the level
// recorded for each house. Level 0 stands for no choice and must come out as the usual level,
// while a player's house keeps 0 in the record.
TEST(DemoGame, ItsComputerHousesPlayAtTheLevelAsked) {
    for (const int level : {0, 1, 4}) {
        std::string error;
        const std::string dir = createDemoDirectory(level, error);
        ASSERT_FALSE(dir.empty()) << error;
        auto game = std::make_unique<GameState>();
        StateFileLayout layout;
        ASSERT_TRUE(readStateFile(dir + "/game.state", *game, layout, error)) << error;
        const YearRecord year = readYearRecord(layout);
        int computers = 0;
        for (int h = 1; h <= game->houseCount; ++h) {
            if (game->houseControl[h] != 0) {
                EXPECT_EQ(year.houseLevel[h], 0) << "a player's house " << h;
                continue;
            }
            ++computers;
            EXPECT_EQ(levelOf(year, h), level == 0 ? kUsualLevel : level) << "house " << h;
        }
        // Without a computer house the loop would check no level and still pass, so at least one
        // is required.
        EXPECT_GT(computers, 0);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace seneschal
