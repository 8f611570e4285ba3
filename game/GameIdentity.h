#pragma once
// Who the game is to the machine it runs on: the maker and name its preference folder is made of,
// and the name its window and web requests carry. The desktop game and the bot tell the engine
// before anything asks for the storage folder.
namespace GameIdentity {

inline constexpr const char* MAKER = "Marrowby";
inline constexpr const char* NAME = "Brindlewicks";

/// Names the engine's default storage folder (<data home>/Marrowby/Brindlewicks/, else the temporary
/// folder's "brindlewicks-storage") and gives web requests the User-Agent "Brindlewicks".
void tellEngine();

} // namespace GameIdentity
