/*
 * Recolours pixel buffers through a lookup strip, on an offscreen OpenGL ES context where one is
 * available and wanted, otherwise on the processor. The constructor sets up the context, the
 * program and a neutral strip. After that, applyFilterType rebuilds the strip if the type has
 * changed and renders, falling back to the processor when the graphics path fails. Each use makes
 * the context current and releases it again. The strip and the record of its current type must
 * change together, since that record decides whether a rebuild is skipped.
 */
#include "engine/filter/QSImageFilter.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <atomic>

#include "engine/filter/LutSampler.h"
#include "platform/Trace.h"

namespace engine {
namespace {

// Corners in triangle strip order. Texture row 0 lands on framebuffer row 0, which glReadPixels
// returns first, so the picture is not flipped.
constexpr GLfloat kQuadPositions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kQuadTexCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribTexCoord = 1;

// Texture units: 0 the target, 1 the source, 2 the strip.
constexpr GLuint kUnitTarget = 0;
constexpr GLuint kUnitSource = 1;
constexpr GLuint kUnitStrip = 2;

// -1 is what OpenGL reports for a uniform it cannot find; setting a uniform at -1 is silently
// ignored.
struct SamplerLocations {
    GLint source = -1;
    GLint strip = -1;
};
// Filled by loadVertexShader after linking and read by initGL straight afterwards.
SamplerLocations samplerLocations;
// Both switches are read during construction, so a change affects filters made later and not
// existing ones.
std::atomic<bool> graphicsDisabled{false};
std::atomic<QSImageFilter::Path> preferred{QSImageFilter::Path::Automatic};

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point belongs to an EGL extension and is looked up at run time; without it there
    // is no display and the processor does the work.
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
    return display;
}

}  // namespace

// Runs the full setup first and then replaces the detected renderer name, so the automatic choice
// follows the given name.
QSImageFilter::QSImageFilter(const QString& renderer) : QSImageFilter() {
    renderer_ = renderer;
}

QSImageFilter::QSImageFilter()
    : _filterLUT(QSImageFilterUtil::createPixelBuffer({QSImageFilterUtil::kStripWidth, QSImageFilterUtil::kStripHeight})),
      path_(preferred.load()) {
    // createContext leaves the context current, which initGL needs. It is released whether or not
    // the setup worked, so that another thread can use it.
    if (createContext()) {
        if (!initGL()) tearDownGL();
        releaseCurrent();
    }
    // Fills the strip even without graphics, because the processor path reads it too. It also
    // makes the strip match the type recorded below, which useTable relies on.
    QSImageFilterUtil::makeFilterTableNormal(*_filterLUT);
    ++tableBuildCount_;
    _currentFilter = kQSImageFilterNone;
}

QSImageFilter::~QSImageFilter() {
    // The OpenGL objects go first, as deleting them needs the context. The display stays
    // initialised: EGL returns the same display to other filters, and terminating it would end it
    // for them.
    tearDownGL();
    if (_context) eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(_context));
}

void QSImageFilter::setGraphicsDisabled(bool disabled) { graphicsDisabled = disabled; }

void QSImageFilter::setPreferredPath(Path path) { preferred = path; }

QSImageFilter::Path QSImageFilter::preferredPath() { return preferred.load(); }

bool QSImageFilter::isSoftwareRenderer(const QString& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        // Matches part of the name in any case, since drivers add details around it. An empty name
        // counts as hardware.
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    }
    return false;
}

bool QSImageFilter::choosesGraphics() const {
    // Without a context even an explicit wish for graphics ends on the processor.
    if (!hasGraphicsContext()) return false;
    switch (path_) {
        case Path::Graphics: return true;
        case Path::Processor: return false;
        case Path::Automatic: return !isSoftwareRenderer(renderer_);
    }
    return false;
}

bool QSImageFilter::createContext() {
    if (graphicsDisabled) return false;
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        MX_TRACE("no surfaceless EGL display: lookups run on the processor");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Finding no config is not the end: a null config can still give a context on drivers that
    // support contexts without one.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        MX_TRACE("EGL context failed: 0x%x", eglGetError());
        return false;
    }
    // Stored before the next call, because makeCurrent reads both members.
    display_ = display;
    _context = context;
    if (!makeCurrent()) {
        MX_TRACE("EGL context cannot be made current: 0x%x", eglGetError());
        return false;
    }
    return true;
}

bool QSImageFilter::makeCurrent() {
    if (!_context) return false;
    // Binds no surfaces: all drawing goes to the framebuffer object made in initGL.
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(_context)) == EGL_TRUE;
}

// A context still current on one thread cannot be made current on another: release it
// after every use, so calls may come from any thread one at a time.
void QSImageFilter::releaseCurrent() {
    if (display_) eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

QString QSImageFilter::makeVertexShader() {
    return QStringLiteral(
        "#ifdef GL_ES\n"
        "precision highp float;\n"
        "#endif\n"
        "attribute vec4 position;\n"
        "attribute vec2 texCoord;\n"
        "varying vec2 texCoordVarying;\n"
        "void main()\n"
        "{\n"
        "    gl_Position = position;\n"
        "    texCoordVarying = texCoord;\n"
        "}\n");
}

QString QSImageFilter::makeFragmentShader() {
    // Samplers are declared highp: at the default low precision the blue block is misread.
    return QString::asprintf(
        "#ifdef GL_ES\n"
        "precision highp float;\n"
        "#endif\n"
        "varying highp vec2 texCoordVarying;\n"
        "uniform highp sampler2D SamplerBGRA;\n"
        "uniform highp sampler2D SamplerLUTs;\n"
        "void main()\n"
        "{\n"
        "    highp vec3 v = texture2D(SamplerBGRA, texCoordVarying).rgb;\n"
        "    highp float fb = floor(v.r * %f);\n"
        "    highp float sig = mod(fb, 2.0);\n"
        "    highp float fr = sig + (1.0 - 2.0 * sig) * v.b;\n"
        "    highp vec2 p = vec2(%f * (fb + fr), v.g);\n"
        "    lowp vec3 t = texture2D(SamplerLUTs, p).rgb;\n"
        "    gl_FragColor = vec4(t, 1.0);\n"
        "}\n",
        63.0, 0.015625);
}

// Needs a current context. The program's uniforms and the vertex setup stay in the context, so
// rendering does not repeat them.
bool QSImageFilter::initGL() {
    _program = loadVertexShader(makeVertexShader(), makeFragmentShader());
    if (_program == 0) return false;
    glUseProgram(_program);
    glUniform1i(samplerLocations.source, kUnitSource);
    glUniform1i(samplerLocations.strip, kUnitStrip);
    // OpenGL keeps the pointer and reads the array at each draw, so the array has to live as long
    // as the context; a file-level constant does.
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, kQuadPositions);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, kQuadTexCoords);
    glEnableVertexAttribArray(kAttribTexCoord);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // The name decides later whether the automatic path trusts this renderer to be hardware.
    if (const GLubyte* name = glGetString(GL_RENDERER)) renderer_ = QString::fromLatin1(reinterpret_cast<const char*>(name));
    MX_TRACE("lookup tables: renderer \"%s\"", qPrintable(renderer_));
    glDisable(GL_DEPTH_TEST);
    glGenFramebuffers(1, &_offscreenBufferHandle);
    glBindFramebuffer(GL_FRAMEBUFFER, _offscreenBufferHandle);
    // Buffer rows are width * 4 bytes without padding, which an alignment of 4 matches at any
    // width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return _offscreenBufferHandle != 0;
}

unsigned QSImageFilter::loadVertexShader(const QString& vertexText, const QString& fragmentText) {
    const GLuint program = glCreateProgram();
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    if (!compileShader(&vertexShader, GL_VERTEX_SHADER, vertexText)) {
        MX_TRACE("Failed to compile vertex shader");
        glDeleteProgram(program);
        return 0;
    }
    if (!compileShader(&fragmentShader, GL_FRAGMENT_SHADER, fragmentText)) {
        MX_TRACE("Failed to compile fragment shader");
        glDeleteShader(vertexShader);
        glDeleteProgram(program);
        return 0;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute slots take effect only at linking, so they are bound before it.
    glBindAttribLocation(program, kAttribPosition, "position");
    glBindAttribLocation(program, kAttribTexCoord, "texCoord");
    if (!linkProgram(program)) {
        MX_TRACE("Failed to link program: %u", program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        glDeleteProgram(program);
        return 0;
    }
    samplerLocations.source = glGetUniformLocation(program, "SamplerBGRA");
    samplerLocations.strip = glGetUniformLocation(program, "SamplerLUTs");
    // The linked program no longer needs the shaders; once detached, they are really freed by the
    // deletes below.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

// Writes the shader name only on success; on failure the shader is already deleted and the caller
// has nothing to free for it.
bool QSImageFilter::compileShader(unsigned* shader, unsigned type, const QString& text) {
    const QByteArray source = text.toUtf8();
    if (source.isEmpty()) {
        MX_TRACE("Failed to load vertex shader");
        return false;
    }
    const GLuint name = glCreateShader(type);
    const char* sources[] = {source.constData()};
    glShaderSource(name, 1, sources, nullptr);
    glCompileShader(name);
    GLint status = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        glDeleteShader(name);
        return false;
    }
    *shader = name;
    return true;
}

bool QSImageFilter::linkProgram(unsigned program) {
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

void QSImageFilter::tearDownGL() {
    // Deleting needs the context to be current. The handles are set to 0 below, so a second call,
    // as after a failed setup, deletes nothing twice.
    if (!_context || !makeCurrent()) return;
    if (_program) glDeleteProgram(_program);
    _program = 0;
    if (_offscreenBufferHandle) glDeleteFramebuffers(1, &_offscreenBufferHandle);
    _offscreenBufferHandle = 0;
    releaseCurrent();
}

void QSImageFilter::applyFilterType(QSImageFilterType type, const PixelBuffer* from, PixelBuffer& to) {
    useTable(type);
    renderPixelBufferFrom(from, to);
}

void QSImageFilter::useTable(QSImageFilterType type) {
    // Building the strip is skipped while the type stays the same, so repeated renders with one
    // filter reuse it.
    if (type == _currentFilter) return;
    QSImageFilterUtil::makeFilterTable(*_filterLUT, type);
    ++tableBuildCount_;
    _currentFilter = type;
}

bool QSImageFilter::rendersOnGraphics(QSize size) const {
    // A buffer wider or taller than the largest texture goes to the processor.
    return choosesGraphics() && size.width() <= maxTextureSize_ && size.height() <= maxTextureSize_;
}

// Returns false for a missing source or differing sizes, leaving the target untouched. The flag is
// cleared first, so it is true only after a render that finished on graphics.
bool QSImageFilter::renderPixelBufferFrom(const PixelBuffer* from, PixelBuffer& to) {
    lastRenderUsedGraphics_ = false;
    if (!from || from->size() != to.size()) {
        MX_TRACE_FAILED();
        return false;
    }
    if (to.width() == 0 || to.height() == 0) return true;
    if (rendersOnGraphics(to.size())) {
        if (renderOnGraphics(*from, to)) {
            lastRenderUsedGraphics_ = true;
            return true;
        }
        MX_TRACE("graphics render failed: lookup on the processor");
    }
    return LutSampler::apply(*_filterLUT, *from, to);
}

unsigned QSImageFilter::textureForPixelBuffer(const PixelBuffer* buffer, unsigned unit, bool linear) {
    if (!buffer) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Without a minifying filter of its own a texture is incomplete and samples black.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The BGRA bytes go up as RGBA, so in the shader .r is blue and .b is red.
    // The target only receives pixels: nothing to upload.
    const void* pixels = unit == kUnitTarget ? nullptr : buffer->baseAddress();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, buffer->width(), buffer->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Reports the error of this upload only because renderOnGraphics has emptied the error queue
    // beforehand.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        MX_TRACE("Error at creating texture using CVOpenGLESTextureCacheCreateTextureFromImage %d", static_cast<int>(error));
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

bool QSImageFilter::renderOnGraphics(const PixelBuffer& from, PixelBuffer& to) {
    if (!makeCurrent()) return false;
    // Clears errors left from earlier calls, which would otherwise be blamed on this render.
    while (glGetError() != GL_NO_ERROR) {
    }
    glViewport(0, 0, to.width(), to.height());
    glBindFramebuffer(GL_FRAMEBUFFER, _offscreenBufferHandle);
    const GLuint target = textureForPixelBuffer(&to, kUnitTarget, false);
    const GLuint source = textureForPixelBuffer(&from, kUnitSource, false);
    // The strip is uploaded for every render, so a rebuilt table needs no further notice.
    const GLuint strip = textureForPixelBuffer(_filterLUT.get(), kUnitStrip, true);
    bool rendered = false;
    if (target && source && strip) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glUseProgram(_program);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            // Waits for the draw to finish and fills the target. The bytes went up as RGBA and
            // come back the same way, so their order is BGRA again.
            glReadPixels(0, 0, to.width(), to.height(), GL_RGBA, GL_UNSIGNED_BYTE, to.baseAddress());
            rendered = glGetError() == GL_NO_ERROR;
        }
        // Takes the target off the framebuffer before its texture is deleted.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    const GLuint textures[] = {target, source, strip};
    // A texture that failed to be created is 0 here, which the delete ignores.
    glDeleteTextures(3, textures);
    releaseCurrent();
    return rendered;
}

}  // namespace engine
