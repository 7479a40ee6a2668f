#include "app/game.hpp"

int main() {
    const velmora::Game game({});
}
