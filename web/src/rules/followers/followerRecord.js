// The follower record and the small readers every follower rule shares.
import { isRecord, listOf } from "../core/records.js";

export const FOLLOWER_TYPES = Object.freeze(["living", "non-living", "undead"]);
export const MECHLING_FOLLOWER_ID = "mechling_companion";
export const WOLF_FOLLOWER_ID = "hunter_wolf_companion";
export const EVENFALL_SERVANT_ID_PREFIX = "evenfall_servant_";
export const EVENFALL_SERVANT_TYPES = Object.freeze(["imp", "hound", "nightmare", "succubus", "voidlord"]);

/** Conditions that every undead and non-living creature ignores. */
export const COMMON_TYPE_IMMUNITIES = Object.freeze([
  "Apathetic", "Bleeding", "Blinded", "Charmed", "Confused", "Crash", "Deafened", "Demented", "Dizzy",
  "Exhausted", "Fatigued", "Frightened", "High", "Insane", "Intoxicated", "Mute", "Pained", "Panicked",
  "Paralyzed", "Petrified", "Poisoned", "Regenerating", "Sickened", "Sleeping", "Starving", "Suffocating",
  "Thirsting", "Unconscious", "Weakened",
]);

export const lower = (value) => (typeof value === "string" ? value.toLowerCase() : "");
export const text = (value) => (typeof value === "string" && value.trim() !== "" ? value : null);
export const skillsOf = (character) => listOf(character?.skills).filter(isRecord);

// Plain JSON values compared by content.
export function sameValue(a, b) {
  if (a === b) return true;
  if (Array.isArray(a) || Array.isArray(b)) {
    return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((item, i) => sameValue(item, b[i]));
  }
  if (!isRecord(a) || !isRecord(b)) return false;
  const keys = Object.keys(a).filter((key) => a[key] !== undefined);
  const otherKeys = Object.keys(b).filter((key) => b[key] !== undefined);
  return keys.length === otherKeys.length && keys.every((key) => sameValue(a[key], b[key]));
}

// Members set to undefined are left out, as they would vanish when stored.
export function withoutUndefined(record) {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined));
}

export function requireCharacter(character, operation) {
  if (!isRecord(character)) throw new TypeError(`${operation} expects a character record.`);
}

/**
 * A follower record with the defaults every screen relies on (living, 6 spaces, not a mount,
 * not flying, not Evenfall, base name = name, full HP).
 * @param {object} fields at least `id` and `name`; `maxHp` a whole number of at least 0
 */
export function createFollower(fields) {
  if (!isRecord(fields)) throw new TypeError("createFollower expects the follower's fields.");
  if (!text(fields.id)) throw new TypeError("A follower needs an id.");
  if (!text(fields.name)) throw new TypeError("A follower needs a name.");
  const type = fields.type ?? "living";
  if (!FOLLOWER_TYPES.includes(type)) {
    throw new TypeError(`A follower's kind must be living, non-living or undead (got ${type}).`);
  }
  const maxHp = fields.maxHp ?? 1;
  const currentHp = fields.currentHp ?? maxHp;
  if (!Number.isInteger(maxHp) || maxHp < 0 || !Number.isInteger(currentHp)) {
    throw new RangeError(`A follower's hit points must be whole numbers, the maximum at least 0 (got ${currentHp}/${maxHp}).`);
  }
  return {
    baseName: fields.name,
    attacks: "[M] 2",
    isMount: false,
    isFlying: false,
    spacesPerMovement: 6,
    isEvenfall: false,
    ...fields,
    type,
    maxHp,
    currentHp,
  };
}

export function classLevel(character, className) {
  const level = Math.floor(Number(character?.classLevels?.[className]));
  return Number.isFinite(level) ? level : 0;
}

/** A Tinker by level or by owning "Mechling Companion"; never without class levels. */
export function isCharacterTinker(character) {
  if (!isRecord(character?.classLevels)) return false;
  return classLevel(character, "Tinker") > 0 || skillsOf(character).some((skill) => lower(skill.name) === "mechling companion");
}

/** A Warlock by level or by any skill that speaks of the Evenfall. */
export function isCharacterWarlock(character) {
  return (
    classLevel(character, "Warlock") > 0 ||
    skillsOf(character).some((skill) => lower(skill.name).includes("evenfall") || lower(skill.description).includes("evenfall"))
  );
}

export function dismissedSet(character) {
  return new Set(listOf(character.dismissedFollowerIds).map((entry) => String(entry).toLowerCase()));
}

export function isEvenfallFollower(follower) {
  return (
    isRecord(follower) &&
    (Boolean(follower.isEvenfall) || (typeof follower.id === "string" && follower.id.startsWith(EVENFALL_SERVANT_ID_PREFIX)))
  );
}

// The servant type of a Warlock's servant: the Evenfall one its id, base name or summoning skill
// names ("evenfall_servant_imp", "follower_evenfall_imp_…", "Evenfall Imp"). Null for any other
// Evenfall creature: a recruited "Demon, Succubus" or "Devil, Imp" keeps its own statistics.
export function evenfallServantType(follower) {
  const id = lower(follower.id);
  const named = (text) => EVENFALL_SERVANT_TYPES.find((type) => text.includes(`evenfall ${type}`));
  return (
    EVENFALL_SERVANT_TYPES.find((type) => id.startsWith(`${EVENFALL_SERVANT_ID_PREFIX}${type}`) || id.includes(`evenfall_${type}`)) ??
    named(lower(follower.baseName || follower.name)) ??
    named(lower(follower.source)) ??
    null
  );
}

// Current HP after the maximum changed: a full (or unknown) pool stays full, otherwise it is
// capped by the new maximum.
export function followingHp(follower, newMax, floor) {
  const current = follower.currentHp;
  if (!Number.isFinite(current)) return newMax;
  if (Number.isFinite(follower.maxHp) && current >= follower.maxHp) return newMax;
  return Math.max(floor, Math.min(current, newMax));
}

export function mapFollowers(character, update) {
  const followers = listOf(character.followers);
  let changed = false;
  const next = followers.map((follower) => {
    if (!isRecord(follower)) return follower;
    const result = update(follower);
    if (result !== follower) changed = true;
    return result;
  });
  return changed ? { ...character, followers: next } : character;
}

export function filterFollowers(character, keep) {
  const followers = listOf(character.followers);
  const kept = followers.filter((follower) => !isRecord(follower) || keep(follower));
  return kept.length === followers.length ? character : { ...character, followers: kept };
}
