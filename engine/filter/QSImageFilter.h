#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "engine/filter/PixelBuffer.h"
#include "engine/filter/QSImageFilterUtil.h"

namespace engine {

// Applies a lookup-table strip to a whole picture: on the graphics processor (OpenGL ES 2
// through a surfaceless EGL context) or with the same sampling on the processor. By default the
// context decides: a software renderer (llvmpipe, softpipe, swrast) is several times slower than
// the processor path, so only a hardware one gets the work; a path can be forced either way.
// A picture over the texture limit, or a failed graphics step, takes the processor path, so a
// render never hands back an unfilled target.
class QSImageFilter {
public:
    enum class Path { Automatic, Processor, Graphics };

    // The path that filters made from now on start with (the command line's choice).
    static void setPreferredPath(Path path);
    static Path preferredPath();
    // Whether a GL_RENDERER string names one of Mesa's software rasterisers.
    static bool isSoftwareRenderer(const QString& renderer);

    QSImageFilter();
    // With the renderer string the automatic choice reads in place of the context's own.
    explicit QSImageFilter(const QString& renderer);
    ~QSImageFilter();
    QSImageFilter(const QSImageFilter&) = delete;
    QSImageFilter& operator=(const QSImageFilter&) = delete;

    // Rebuilds the strip when the id differs from the current one, then renders.
    void applyFilterType(QSImageFilterType type, const PixelBuffer* from, PixelBuffer& to);
    // Rebuilds the strip when the id differs from the current one (for lookups done elsewhere).
    void useTable(QSImageFilterType type);
    // The target's size sets the viewport; true when the target holds the looked-up picture.
    bool renderPixelBufferFrom(const PixelBuffer* from, PixelBuffer& to);

    QSImageFilterType currentFilter() const { return _currentFilter; }
    const PixelBuffer& filterLUT() const { return *_filterLUT; }
    bool hasGraphicsContext() const { return _program != 0 && _offscreenBufferHandle != 0; }
    int maxTextureSize() const { return maxTextureSize_; }
    void setPath(Path path) { path_ = path; }
    Path path() const { return path_; }
    // The context's renderer string (empty without a context), or the injected one.
    const QString& renderer() const { return renderer_; }
    // Whether the next render that fits the texture limit goes to the graphics processor.
    bool choosesGraphics() const;
    // Whether a render of this size goes to the graphics processor.
    bool rendersOnGraphics(QSize size) const;
    // Whether the last render ran on the graphics processor.
    bool lastRenderUsedGraphics() const { return lastRenderUsedGraphics_; }
    // How many tables were built since construction (the identity of the constructor included).
    int tableBuildCount() const { return tableBuildCount_; }

    // Filters made while this is set get no graphics context, as on a machine without one.
    static void setGraphicsDisabled(bool disabled);

    static QString makeVertexShader();
    static QString makeFragmentShader();

private:
    bool initGL();
    bool createContext();
    unsigned loadVertexShader(const QString& vertexText, const QString& fragmentText);
    bool compileShader(unsigned* shader, unsigned type, const QString& text);
    bool linkProgram(unsigned program);
    unsigned textureForPixelBuffer(const PixelBuffer* buffer, unsigned unit, bool linear);
    bool renderOnGraphics(const PixelBuffer& from, PixelBuffer& to);
    bool makeCurrent();
    void releaseCurrent();
    void tearDownGL();

    void* display_ = nullptr;
    void* _context = nullptr;
    unsigned _program = 0;
    std::unique_ptr<PixelBuffer> _filterLUT;
    unsigned _offscreenBufferHandle = 0;
    QSImageFilterType _currentFilter = kQSImageFilterNone;
    int maxTextureSize_ = 0;
    Path path_ = Path::Automatic;
    QString renderer_;
    bool lastRenderUsedGraphics_ = false;
    int tableBuildCount_ = 0;
};

}  // namespace engine
