// Build step: draws the program's icon, a twenty-sided die in amber on a dark stone tile,
// and writes it as a Windows .ico with the sizes the shell asks for.
// Usage: node host/resources/make-icon.mjs <out.ico> [sheet.png]
// The optional PNG shows every size side by side, for looking at the drawing.
// Pure code, no image files: the icon is drawn the same on every build machine.
import { writeFileSync, mkdirSync, readFileSync, existsSync } from "node:fs";
import { dirname } from "node:path";
import { deflateSync } from "node:zlib";

const SIZES = [16, 24, 32, 48, 64, 256];
const SAMPLES = 5; // per axis and pixel: anti-aliasing by supersampling

const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
const COLOURS = {
  tileTop: rgb("#292524"),
  tileBottom: rgb("#0c0a09"),
  rim: rgb("#57534e"),
  faceLow: rgb("#b45309"),
  faceSide: rgb("#d97706"),
  faceHigh: rgb("#f59e0b"),
  faceFront: rgb("#fcd34d"),
  edge: rgb("#78350f"),
  letter: rgb("#451a03"),
};

// ---- geometry in unit space: (0,0) top left, (1,1) bottom right ----

function insidePolygon([x, y], points) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function distanceToSegment([x, y], [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(x - (ax + t * dx), y - (ay + t * dy));
}

function insideRoundedSquare([x, y], margin, radius) {
  const qx = Math.max(Math.abs(x - 0.5) - (0.5 - margin - radius), 0);
  const qy = Math.max(Math.abs(y - 0.5) - (0.5 - margin - radius), 0);
  return Math.hypot(qx, qy) <= radius;
}

const centre = [0.5, 0.52];
const radius = 0.37;
const at = (deg, r = radius) => [
  centre[0] + r * Math.cos((deg * Math.PI) / 180),
  centre[1] + r * Math.sin((deg * Math.PI) / 180),
];
// A pointy-topped hexagon: the die's outline seen from the front.
const hex = [-90, -30, 30, 90, 150, 210].map((deg) => at(deg));
const [hexTop, hexUpperRight, hexLowerRight, hexBottom, hexLowerLeft, hexUpperLeft] = hex;
// The front face, and the edges that run from its corners to the outline.
const front = [
  [centre[0], centre[1] - radius * 0.56],
  [centre[0] + radius * 0.6, centre[1] + radius * 0.42],
  [centre[0] - radius * 0.6, centre[1] + radius * 0.42],
];
const [frontTop, frontRight, frontLeft] = front;
const edges = [
  ...front.map((p, i) => [p, front[(i + 1) % 3]]),
  [frontTop, hexTop], [frontTop, hexUpperLeft], [frontTop, hexUpperRight],
  [frontRight, hexUpperRight], [frontRight, hexLowerRight], [frontRight, hexBottom],
  [frontLeft, hexUpperLeft], [frontLeft, hexLowerLeft], [frontLeft, hexBottom],
];
const upperFaces = [
  [frontTop, hexTop, hexUpperLeft],
  [frontTop, hexTop, hexUpperRight],
];
const lowerFaces = [
  [frontLeft, frontRight, hexBottom],
  [frontLeft, hexLowerLeft, hexBottom],
  [frontRight, hexLowerRight, hexBottom],
];
// A "V" on the front face, in two strokes.
const letter = [
  [[centre[0] - radius * 0.2, centre[1] - radius * 0.08], [centre[0], centre[1] + radius * 0.25]],
  [[centre[0] + radius * 0.2, centre[1] - radius * 0.08], [centre[0], centre[1] + radius * 0.25]],
];

// The colour at one point, or null where the tile is transparent. `size` tunes line widths:
// small icons get fewer, relatively wider lines so that the die stays readable.
function colourAt(p, size) {
  const px = 1 / size;
  if (!insideRoundedSquare(p, 0.02, 0.2)) return null;
  let colour = insideRoundedSquare(p, 0.02 + Math.max(px, 0.025), 0.2 - Math.max(px, 0.025))
    ? mix(COLOURS.tileTop, COLOURS.tileBottom, p[1])
    : COLOURS.rim;
  if (!insidePolygon(p, hex)) return colour;
  colour = COLOURS.faceSide;
  if (upperFaces.some((f) => insidePolygon(p, f))) colour = COLOURS.faceHigh;
  if (lowerFaces.some((f) => insidePolygon(p, f))) colour = COLOURS.faceLow;
  if (insidePolygon(p, front)) colour = COLOURS.faceFront;
  const edgeWidth = size <= 24 ? 0.7 * px : Math.max(0.9 * px, 0.014);
  if (size > 16 && edges.some(([a, b]) => distanceToSegment(p, a, b) <= edgeWidth)) {
    colour = COLOURS.edge;
  }
  const stroke = size <= 24 ? 1.1 * px : Math.max(1.2 * px, 0.03);
  if (letter.some(([a, b]) => distanceToSegment(p, a, b) <= stroke)) colour = COLOURS.letter;
  return colour;
}

function mix(a, b, t) {
  return a.map((v, i) => Math.round(v + (b[i] - v) * t));
}

// RGBA rows, top to bottom, premultiplied while averaging and straight in the result.
function render(size) {
  const pixels = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const c = colourAt([(x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size], size);
          if (!c) continue;
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const o = (y * size + x) * 4;
      if (a > 0) {
        pixels[o] = Math.round(r / a);
        pixels[o + 1] = Math.round(g / a);
        pixels[o + 2] = Math.round(b / a);
      }
      pixels[o + 3] = Math.round((255 * a) / (SAMPLES * SAMPLES));
    }
  }
  return pixels;
}

// ---- file formats ----

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function png(width, height, rgba) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "ascii");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA, deflate, no filter method, no interlace
  const rows = [];
  for (let y = 0; y < height; y++) {
    rows.push(Buffer.from([0]), rgba.subarray(y * width * 4, (y + 1) * width * 4));
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The classic icon image: a 32-bit DIB (rows bottom up, BGRA) followed by its 1-bit mask.
function dib(size, rgba) {
  const header = Buffer.alloc(40);
  header.writeUInt32LE(40, 0);
  header.writeInt32LE(size, 4);
  header.writeInt32LE(size * 2, 8); // colour rows and mask rows
  header.writeUInt16LE(1, 12);
  header.writeUInt16LE(32, 14);
  const maskStride = Math.ceil(size / 32) * 4;
  header.writeUInt32LE(size * size * 4 + maskStride * size, 20);
  const colour = Buffer.alloc(size * size * 4);
  const mask = Buffer.alloc(maskStride * size);
  for (let y = 0; y < size; y++) {
    const row = size - 1 - y;
    for (let x = 0; x < size; x++) {
      const i = (y * size + x) * 4;
      const o = (row * size + x) * 4;
      colour[o] = rgba[i + 2];
      colour[o + 1] = rgba[i + 1];
      colour[o + 2] = rgba[i];
      colour[o + 3] = rgba[i + 3];
      if (rgba[i + 3] === 0) mask[row * maskStride + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return Buffer.concat([header, colour, mask]);
}

function ico(images) {
  const header = Buffer.alloc(6);
  header.writeUInt16LE(1, 2); // type: icon
  header.writeUInt16LE(images.length, 4);
  const entries = [];
  let offset = 6 + 16 * images.length;
  for (const { size, data } of images) {
    const e = Buffer.alloc(16);
    e[0] = size >= 256 ? 0 : size;
    e[1] = size >= 256 ? 0 : size;
    e.writeUInt16LE(1, 4); // planes
    e.writeUInt16LE(32, 6); // bits per pixel
    e.writeUInt32LE(data.length, 8);
    e.writeUInt32LE(offset, 12);
    entries.push(e);
    offset += data.length;
  }
  return Buffer.concat([header, ...entries, ...images.map((i) => i.data)]);
}

function sheet(rendered) {
  const gap = 8;
  const width = rendered.reduce((w, r) => w + r.size + gap, gap);
  const height = Math.max(...rendered.map((r) => r.size)) + 2 * gap;
  const out = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) out.set([250, 250, 249, 255], i * 4);
  let left = gap;
  for (const { size, pixels } of rendered) {
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        const i = (y * size + x) * 4;
        const o = ((gap + y) * width + left + x) * 4;
        const a = pixels[i + 3] / 255;
        for (let c = 0; c < 3; c++) out[o + c] = Math.round(pixels[i + c] * a + out[o + c] * (1 - a));
      }
    }
    left += size + gap;
  }
  return png(width, height, out);
}

const [outFile, sheetFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node host/resources/make-icon.mjs <out.ico> [sheet.png]");
  process.exit(2);
}
const rendered = SIZES.map((size) => ({ size, pixels: render(size) }));
// Large images as PNG (as the shell expects them), small ones as DIBs for older readers.
const file = ico(
  rendered.map(({ size, pixels }) => ({
    size,
    data: size >= 256 ? png(size, size, pixels) : dib(size, pixels),
  })),
);
mkdirSync(dirname(outFile), { recursive: true });
// Rewritten only when it changes, so that an unchanged icon does not relink the program.
if (!existsSync(outFile) || !readFileSync(outFile).equals(file)) writeFileSync(outFile, file);
if (sheetFile) writeFileSync(sheetFile, sheet(rendered));
