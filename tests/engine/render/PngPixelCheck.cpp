// Checks one pixel of a PNG: png_pixel_check FILE X Y R G B TOLERANCE (X, Y from the top-left).
// Exits 0 when every channel is within TOLERANCE, 1 with one line saying what was found.
#define STB_IMAGE_IMPLEMENTATION
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: png_pixel_check FILE X Y R G B TOLERANCE\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(argv[1], &width, &height, &channels, 3), stbi_image_free);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read the image\n", argv[1]);
        return 1;
    }
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        std::fprintf(stderr, "%s: (%d, %d) is outside the %dx%d image\n", argv[1], x, y, width,
                     height);
        return 1;
    }
    const unsigned char* pixel = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
    const int tolerance = std::atoi(argv[7]);
    for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(pixel[channel] - std::atoi(argv[4 + channel])) > tolerance) {
            std::fprintf(stderr, "%s: (%d, %d) is %d %d %d\n", argv[1], x, y, pixel[0], pixel[1],
                         pixel[2]);
            return 1;
        }
    }
    return 0;
}
