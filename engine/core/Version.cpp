// Placeholder translation unit so that the engine library exists before its first real source.
namespace engine {
int LayerVersion() {
    return 1;
}
}  // namespace engine
