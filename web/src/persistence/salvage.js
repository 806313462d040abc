// What can still be read out of a damaged save text: every character and vault entry that is a
// complete object of its own. A stray byte costs the one record it lands in, a cut costs the
// record it cuts and everything after it; the rest of the text is taken as it was written.
import { isRecord } from "../rules/core/records.js";

const MEMBERS = ["characters", "treasureVault"];

// The index just past the string that opens at `at`, or -1 when the text ends inside it.
function stringEnd(text, at) {
  for (let i = at + 1; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code === 92) i += 1;
    else if (code === 34) return i + 1;
  }
  return -1;
}

function skipBlanks(text, at) {
  let i = at;
  while (i < text.length && " \t\n\r".includes(text[i])) i += 1;
  return i;
}

function keyOf(raw) {
  try {
    return JSON.parse(raw);
  } catch {
    return null;
  }
}

// Where the arrays of the top-level object's `characters` and `treasureVault` open (the index of
// their "["), found by following the text's nesting; a bare array is the characters.
function topLevelArrays(text) {
  const found = {};
  const start = skipBlanks(text, 0);
  if (text[start] === "[") return { characters: start };
  let depth = 0;
  let expectKey = false;
  for (let i = start; i < text.length; ) {
    const c = text[i];
    if (c === '"') {
      const end = stringEnd(text, i);
      if (end < 0) break;
      if (depth === 1 && expectKey) {
        expectKey = false;
        const colon = skipBlanks(text, end);
        if (text[colon] === ":") {
          const value = skipBlanks(text, colon + 1);
          const key = keyOf(text.slice(i, end));
          if (text[value] === "[" && MEMBERS.includes(key) && !(key in found)) found[key] = value;
          i = value;
          continue;
        }
      }
      i = end;
      continue;
    }
    if (c === "{" || c === "[") {
      depth += 1;
      if (depth === 1) expectKey = c === "{";
    } else if (c === "}" || c === "]") {
      depth -= 1;
    } else if (c === "," && depth === 1) {
      expectKey = true;
    }
    i += 1;
  }
  return found;
}

// Where a member's array opens when the nesting before it is too damaged to follow.
function arrayByName(text, member, from) {
  const pattern = new RegExp(`(?<!\\\\)"${member}"\\s*:\\s*\\[`, "g");
  pattern.lastIndex = from;
  const match = pattern.exec(text);
  return match ? match.index + match[0].length - 1 : -1;
}

// The elements of the array that opens at `open`: the text span of each, and whether the text
// ended inside one. Brackets inside strings do not count; a closing one of either kind closes.
function elementSpans(text, open) {
  const spans = [];
  let depth = 0;
  let from = -1;
  for (let i = open + 1; i < text.length; ) {
    const c = text[i];
    if (c === '"') {
      if (from < 0) from = i;
      const end = stringEnd(text, i);
      if (end < 0) return { spans, end: text.length, cut: true };
      i = end;
      continue;
    }
    if (c === "{" || c === "[") {
      if (depth === 0 && from < 0) from = i;
      depth += 1;
    } else if (c === "}" || c === "]") {
      if (depth === 0) {
        if (from >= 0) spans.push([from, i]);
        return { spans, end: i + 1, cut: false };
      }
      depth -= 1;
      if (depth === 0) {
        spans.push([from, i + 1]);
        from = -1;
      }
    } else if (c === "," && depth === 0) {
      if (from >= 0) spans.push([from, i]);
      from = -1;
    } else if (depth === 0 && from < 0 && !" \t\n\r".includes(c)) {
      from = i;
    }
    i += 1;
  }
  return { spans, end: text.length, cut: from >= 0 || depth > 0 };
}

// One element's text as a record: as written, else with raw control bytes (never valid there)
// read as blanks; null when neither is a record.
function recordOf(raw) {
  for (const attempt of [raw, raw.replace(/[\u0000-\u001f]/g, " ")]) {
    try {
      const value = JSON.parse(attempt);
      return isRecord(value) ? value : null;
    } catch {
      // The next attempt, or unreadable.
    }
  }
  return null;
}

function readArray(text, open) {
  const { spans, end, cut } = elementSpans(text, open);
  const records = [];
  let unreadable = cut ? 1 : 0;
  for (const [from, to] of spans) {
    const record = recordOf(text.slice(from, to));
    if (record) records.push(record);
    else unreadable += 1;
  }
  return { records, unreadable, end };
}

function activeIdOf(text) {
  const at = text.lastIndexOf('"activeCharacterId"');
  if (at < 0) return null;
  const match = /^"activeCharacterId"\s*:\s*("(?:[^"\\\u0000-\u001f]|\\.)*")/.exec(text.slice(at, at + 400));
  return match ? keyOf(match[1]) : null;
}

/**
 * Reads what it can out of a save text that may be damaged. Answers `characters` and
 * `treasureVault` (the records read, in file order), `activeCharacterId` (or null) and
 * `unreadable` (how many characters and vault entries were begun but could not be read).
 */
export function salvageSave(text) {
  const source = typeof text === "string" ? text : "";
  const arrays = topLevelArrays(source);
  const result = { characters: [], treasureVault: [], activeCharacterId: null, unreadable: { characters: 0, treasureVault: 0 } };
  let after = 0;
  for (const member of MEMBERS) {
    const open = arrays[member] ?? arrayByName(source, member, after);
    if (open < 0) continue;
    const { records, unreadable, end } = readArray(source, open);
    result[member] = records;
    result.unreadable[member] = unreadable;
    after = end;
  }
  // A bare list of characters (the oldest form) names no active one.
  if (source[skipBlanks(source, 0)] !== "[") result.activeCharacterId = activeIdOf(source);
  return result;
}
