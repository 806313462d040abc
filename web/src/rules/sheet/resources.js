// Coins, social standing and the character's name and identity.
import { numberOr } from "./readers.js";

export const COIN_STEPS = Object.freeze([1, 10, 100]);

export function adjustCoins(character, delta) {
  return { ...character, coins: Math.max(0, numberOr(character?.coins, 0) + delta) };
}

export const SOCIAL_TITLES = Object.freeze([
  "Farmer / Peasant",
  "Apprentice / Private",
  "Veteran / Guard / Artisan",
  "Corporal / Student",
  "Sergeant / Scribe / Squire",
  "Master Craftsman / Cleric / Lieutenant",
  "Knight / Captain / Mayor",
  "Baronet / Major",
  "Baron / Knight Commander",
  "Count / Colonel / Master of Ceremonies",
  "Archon / Archbishop",
  "Duke / Marquis / General",
  "Duke / Marquis / General",
  "Duke / Marquis / General",
  "Royal Family / Patriarch",
  "Emperor / King / Monarch",
]);

export const MAX_SOCIAL_LEVEL = SOCIAL_TITLES.length - 1;

export function socialLevelOf(character) {
  return Math.min(MAX_SOCIAL_LEVEL, Math.max(0, Math.round(numberOr(character?.socialLevel, 0))));
}

/** The title of a social level; levels outside 0..15 have none. */
export function socialTitle(level) {
  return Number.isInteger(level) && level >= 0 && level <= MAX_SOCIAL_LEVEL ? SOCIAL_TITLES[level] : "";
}

export function setSocialLevel(character, value) {
  return { ...character, socialLevel: Math.min(MAX_SOCIAL_LEVEL, Math.max(0, Math.round(numberOr(value, 0)))) };
}

// ---------------------------------------------------------------------------------------------
// Identity

export const EMPTY_NAME_MESSAGE = "A character needs a name.";

/** What is wrong with this text for the name or the player's name, or null: the name may not be empty. */
// Long enough for any hero's full name and titles, short enough for the sheet and the roster.
export const NAME_MAX_LENGTH = 60;
export const NAME_TOO_LONG_MESSAGE = `A name can have at most ${NAME_MAX_LENGTH} characters.`;

export function identityProblem(field, text) {
  if (field !== "name" && field !== "playerName") {
    throw new RangeError(`Only "name" and "playerName" are edited here (got "${field}").`);
  }
  const trimmed = String(text ?? "").trim();
  if (field === "name" && trimmed === "") return EMPTY_NAME_MESSAGE;
  if (trimmed.length > NAME_MAX_LENGTH) return NAME_TOO_LONG_MESSAGE;
  return null;
}

/** Saves the trimmed text as the name or the player's name; null when identityProblem objects. */
export function editIdentity(character, field, text) {
  if (identityProblem(field, text)) return null;
  return { ...character, [field]: String(text ?? "").trim() };
}
