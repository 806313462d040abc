// File names of character exports in the saves folder. The host writes a character export to
// its name made safe + ".json" and replaces whatever file had that name, so the page picks a
// name that is neither the vault export's nor the full backup's, nor one that an export of
// another character already took; the same character keeps its own file.
import { localStore } from "./pageStore.js";

export const EXPORT_NAMES_KEY = "vaelmoor_export_files_v1";

// The other exports' file stems; compared without letter case, as Windows does.
export const RESERVED_EXPORT_STEMS = Object.freeze(["Vault", "Vaelmoor_complete_save"]);

const MAX_STEM = 70;
// File names hold 255 bytes on Linux; the stem leaves room for ".json".
const MAX_STEM_BYTES = 250;
const HOST_SPACES = /^[\u0009-\u000D\u0020\u0085\u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000]+|[\u0009-\u000D\u0020\u0085\u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000]+$/gu;
// What file systems refuse, and the invisible characters that hide or reorder what a name
// shows (zero-width characters, direction marks, embeddings, overrides and isolates).
const FORBIDDEN = /[<>:"/\\|?*\u0000-\u001F\u061C\u180E\u200B-\u200F\u202A-\u202E\u2060-\u2064\u2066-\u2069\uFEFF]/gu;
const EDGE_SPACES_AND_DOTS = /^[ .]+|[ .]+$/gu;
// Windows opens a device for these whatever follows a dot, blanks before it included; the
// superscript digits name the same ports.
const DEVICE_NAME = /^(?:CON|PRN|AUX|NUL|CONIN\$|CONOUT\$|COM[1-9\u00B9\u00B2\u00B3]|LPT[1-9\u00B9\u00B2\u00B3]) *$/;
const encoder = new TextEncoder();

const utf8Length = (text) => encoder.encode(text).length;
// Letter case as Windows compares device names: ASCII letters only.
const asciiUpper = (text) => text.replace(/[a-z]/g, (c) => c.toUpperCase());
const isDeviceName = (name) => DEVICE_NAME.test(asciiUpper(name.split(".")[0]));

// The longest run of whole characters from the start that fits in `bytes`.
function cutToBytes(chars, bytes) {
  let used = 0;
  let n = 0;
  while (n < chars.length && used + utf8Length(chars[n]) <= bytes) {
    used += utf8Length(chars[n]);
    n += 1;
  }
  return chars.slice(0, n).join("");
}

function cleaned(text) {
  const chars = Array.from(
    String(text).replace(HOST_SPACES, "").replace(FORBIDDEN, "_").replace(EDGE_SPACES_AND_DOTS, ""),
  ).slice(0, MAX_STEM);
  if (chars.length === 0) return "Character";
  const device = isDeviceName(chars.join(""));
  const stem = cutToBytes(chars, MAX_STEM_BYTES - (device ? 1 : 0));
  return device ? `_${stem}` : stem;
}

/**
 * The stem the host makes of a name: blanks trimmed, the characters file systems refuse and
 * invisible ones as "_", no leading or trailing spaces and dots, at most 70 characters and 250
 * bytes in UTF-8 (whole characters), "Character" when nothing is left, "_" before a Windows
 * device name. Applied until it no longer changes, so the stem sent is the stem the host writes.
 */
export function safeFileStem(text) {
  let name = String(text ?? "");
  for (let pass = 0; pass < 4; pass += 1) {
    const next = cleaned(name);
    if (next === name) break;
    name = next;
  }
  return name;
}

function readRegister() {
  try {
    const parsed = JSON.parse(localStore()?.getItem(EXPORT_NAMES_KEY) ?? "{}");
    return parsed !== null && typeof parsed === "object" && !Array.isArray(parsed) ? parsed : {};
  } catch {
    return {};
  }
}

function writeRegister(register) {
  try {
    localStore()?.setItem(EXPORT_NAMES_KEY, JSON.stringify(register));
  } catch (error) {
    console.warn("Could not remember the file name of a character export", error);
  }
}

// The stem with " (n)" after it, the name cut so that the whole stays within 70 characters
// and the byte limit.
function numbered(stem, n) {
  if (n === 1) return stem;
  const suffix = ` (${n})`;
  const chars = Array.from(stem).slice(0, MAX_STEM - suffix.length);
  const cut = cutToBytes(chars, MAX_STEM_BYTES - suffix.length).replace(EDGE_SPACES_AND_DOTS, "");
  return `${cut || "Character"}${suffix}`;
}

/**
 * The file stem for exporting this character, which it keeps from now on: its safe name, or
 * that name with " (2)", " (3)" … when the plain one is reserved or belongs to another
 * character's export.
 * @param {object} character the record to export (its `id` says whose a file is)
 * @param {object} [register] stem in lower case → character id; read from local storage when absent
 * @returns {{stem: string, register: object}} the stem and the register with it recorded
 */
export function characterExportStem(character, register = readRegister()) {
  const id = typeof character?.id === "string" ? character.id : null;
  const reserved = new Set(RESERVED_EXPORT_STEMS.map((stem) => stem.toLowerCase()));
  const base = safeFileStem(character?.name);
  for (let n = 1; ; n += 1) {
    const stem = numbered(base, n);
    const key = stem.toLowerCase();
    if (reserved.has(key)) continue;
    // Own entries only: "constructor" or "__proto__" are names like any other.
    const owner = Object.hasOwn(register, key) ? register[key] : undefined;
    if (owner === undefined || (id !== null && owner === id)) {
      return { stem, register: id === null || owner === id ? register : { ...register, [key]: id } };
    }
  }
}

/** Chooses the export name of the character and remembers it for the next export. */
export function chooseCharacterExportName(character) {
  const before = readRegister();
  const { stem, register } = characterExportStem(character, before);
  if (register !== before) writeRegister(register);
  return stem;
}
