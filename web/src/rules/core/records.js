// Small readers for plain character records: they never throw on a missing or odd member.

/** The value when it is a list, else an empty list. */
export function listOf(value) {
  return Array.isArray(value) ? value : [];
}

/** True for a plain object record (not null, not a list). */
export function isRecord(value) {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** True when the character owns a skill of exactly this name. */
export function ownsSkill(character, name) {
  return listOf(character?.skills).some((skill) => skill?.name === name);
}

/** The character's current Focus as a number; missing or unreadable counts as 0. */
export function focusOf(character) {
  const n = Number(character?.focus);
  return Number.isFinite(n) ? n : 0;
}

/** The player's chosen maximum Focus, 0..6; a record without one has 6. */
export function maxFocusOf(character) {
  const stored = character?.maxFocus;
  if (stored === undefined || stored === null || !Number.isFinite(Number(stored))) return 6;
  return Math.min(6, Math.max(0, Math.floor(Number(stored))));
}
