// Reads what the tests check in a Windows executable: its subsystem and its resources
// (icon groups, version block). Only the parts of the PE format that this needs.

export const RT_ICON = 3;
export const RT_GROUP_ICON = 14;
export const RT_VERSION = 16;
export const RT_MANIFEST = 24;
export const SUBSYSTEM_WINDOWS_GUI = 2;

export function readPe(buf) {
  if (buf.toString("latin1", 0, 2) !== "MZ") throw new Error("not an executable (no MZ header)");
  const pe = buf.readUInt32LE(0x3c);
  if (buf.toString("latin1", pe, pe + 4) !== "PE\0\0") throw new Error("no PE signature");
  const coff = pe + 4;
  const sectionCount = buf.readUInt16LE(coff + 2);
  const optionalSize = buf.readUInt16LE(coff + 16);
  const opt = coff + 20;
  const pe32plus = buf.readUInt16LE(opt) === 0x20b;
  const subsystem = buf.readUInt16LE(opt + 68);
  const dataDirs = opt + (pe32plus ? 112 : 96);
  const resourceRva = buf.readUInt32LE(dataDirs + 2 * 8);

  const sections = [];
  for (let i = 0; i < sectionCount; i++) {
    const s = opt + optionalSize + 40 * i;
    sections.push({
      rva: buf.readUInt32LE(s + 12),
      size: Math.max(buf.readUInt32LE(s + 8), buf.readUInt32LE(s + 16)),
      raw: buf.readUInt32LE(s + 20),
    });
  }
  const offsetOf = (rva) => {
    const s = sections.find((x) => rva >= x.rva && rva < x.rva + x.size);
    if (!s) throw new Error(`address 0x${rva.toString(16)} is in no section`);
    return rva - s.rva + s.raw;
  };

  // Three levels: type, name, language. Names given as strings are kept as strings.
  const resources = [];
  if (resourceRva) {
    const base = offsetOf(resourceRva);
    const nameAt = (field) => {
      if (!(field & 0x80000000)) return field;
      const at = base + (field & 0x7fffffff);
      return buf.toString("utf16le", at + 2, at + 2 + 2 * buf.readUInt16LE(at));
    };
    const walk = (dirOffset, path) => {
      const count = buf.readUInt16LE(dirOffset + 12) + buf.readUInt16LE(dirOffset + 14);
      for (let i = 0; i < count; i++) {
        const e = dirOffset + 16 + 8 * i;
        const id = nameAt(buf.readUInt32LE(e));
        const target = buf.readUInt32LE(e + 4);
        if (target & 0x80000000) {
          walk(base + (target & 0x7fffffff), [...path, id]);
        } else {
          const leaf = base + target;
          const at = offsetOf(buf.readUInt32LE(leaf));
          const [type, name, lang] = [...path, id];
          resources.push({ type, name, lang, data: buf.subarray(at, at + buf.readUInt32LE(leaf + 4)) });
        }
      }
    };
    walk(base, []);
  }
  return { subsystem, resources };
}

// A version block: { fileVersion: "a.b.c.d", productVersion, strings: { ProductName: ... } }.
export function readVersionInfo(data) {
  const strings = {};
  let fixed = null;
  const align = (n) => (n + 3) & ~3;
  const block = (start) => {
    const length = data.readUInt16LE(start);
    const valueLength = data.readUInt16LE(start + 2);
    const isText = data.readUInt16LE(start + 4) === 1;
    let keyEnd = start + 6;
    while (data.readUInt16LE(keyEnd) !== 0) keyEnd += 2;
    const key = data.toString("utf16le", start + 6, keyEnd);
    const valueStart = align(keyEnd + 2);
    const valueBytes = isText ? valueLength * 2 : valueLength;
    if (key === "VS_VERSION_INFO" && valueBytes >= 52) {
      if (data.readUInt32LE(valueStart) !== 0xfeef04bd) throw new Error("bad VS_FIXEDFILEINFO");
      const word = (at) => [data.readUInt16LE(at + 2), data.readUInt16LE(at)];
      fixed = {
        fileVersion: [...word(valueStart + 8), ...word(valueStart + 12)].join("."),
        productVersion: [...word(valueStart + 16), ...word(valueStart + 20)].join("."),
      };
    } else if (isText && valueLength > 0) {
      strings[key] = data.toString("utf16le", valueStart, valueStart + valueBytes).replace(/\0+$/, "");
    }
    for (let child = align(valueStart + valueBytes); child < start + length; ) {
      const childLength = data.readUInt16LE(child);
      if (childLength === 0) break;
      block(child);
      child = align(child + childLength);
    }
  };
  block(0);
  return { ...fixed, strings };
}

// The entries of an icon group: [{ width, height, bits, id }], 256 for a width stored as 0.
export function readIconGroup(data) {
  const count = data.readUInt16LE(4);
  const entries = [];
  for (let i = 0; i < count; i++) {
    const e = 6 + 14 * i;
    entries.push({
      width: data[e] || 256,
      height: data[e + 1] || 256,
      bits: data.readUInt16LE(e + 6),
      id: data.readUInt16LE(e + 12),
    });
  }
  return entries;
}
