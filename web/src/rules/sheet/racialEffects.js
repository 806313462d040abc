// Racial effects on the sheet: their switches, the condition chips they add, and keeping the
// racial entries in step while the sheet shows a character.
import { GENASI_ELEMENTS } from "../../data/races.js";
import { racialEffectTexts, repairRacialChoices, syncRacialSkills } from "../character/racialRules.js";
import { listOf, ownsSkill } from "../core/records.js";
import { hasCondition } from "./readers.js";

export const AURA_OF_COURAGE_TEXT = "Aura of courage: you and allies within 6 spaces cannot become Frightened or Panicked";

// Which switch a racial text belongs to. Dark elf resistances switch off one by one.
function toggleFieldFor(character, text) {
  if (text === AURA_OF_COURAGE_TEXT) return "auraOfCourageEnabled";
  switch (character?.race) {
    case "Draconian":
      return text.startsWith("Immune to ") ? "draconianImmunityEnabled" : null;
    case "Genasi":
      return text.startsWith("Resistant to ") ? "genasiResistanceEnabled" : null;
    case "Holy-blooded":
      return text.startsWith("Resistant to ") ? "holyBloodedResistanceEnabled" : null;
    case "Unholy-blooded":
      return text.startsWith("Resistant to ") ? "unholyBloodedResistanceEnabled" : null;
    case "Dark elf":
      return text.startsWith("Resistant to ") ? "darkElfDisabledEffects" : null;
    default:
      return null;
  }
}

/**
 * The racial effect texts (and the Captain's aura) with their switch state: `toggleable` when
 * the player may switch the text off, `enabled` unless switched off.
 */
export function racialEffectEntries(character) {
  const texts = racialEffectTexts(character);
  if (ownsSkill(character, "Aura of courage")) texts.push(AURA_OF_COURAGE_TEXT);
  return texts.map((text) => {
    const field = toggleFieldFor(character, text);
    if (!field) return { text, toggleable: false, enabled: true };
    const enabled =
      field === "darkElfDisabledEffects"
        ? !listOf(character.darkElfDisabledEffects).includes(text)
        : character[field] !== false;
    return { text, toggleable: true, enabled };
  });
}

export function toggleRacialEffect(character, text) {
  const field = toggleFieldFor(character, text);
  if (!field) return character;
  if (field === "darkElfDisabledEffects") {
    const disabled = listOf(character.darkElfDisabledEffects);
    return {
      ...character,
      darkElfDisabledEffects: disabled.includes(text) ? disabled.filter((t) => t !== text) : [...disabled, text],
    };
  }
  return { ...character, [field]: character[field] === false };
}

// ---------------------------------------------------------------------------------------------
// Conditions in the active-effects strip

export const RESISTANCE_CONDITION = "Resistant to Damage";

/** The damage types of the resistance condition, listed as chips while any are chosen. */
export function resistanceChips(character) {
  if (!hasCondition(character, RESISTANCE_CONDITION)) return [];
  return listOf(character.resistanceDamageTypes).filter((type) => typeof type === "string" && type !== "");
}

/** The conditions shown as plain chips (the resistance condition gives way to its type chips). */
export function conditionChips(character) {
  const conditions = listOf(character?.activeConditions);
  return resistanceChips(character).length > 0 ? conditions.filter((c) => c !== RESISTANCE_CONDITION) : conditions;
}

/** Removes one resistance type; removing the last also ends the condition. */
export function removeResistanceType(character, type) {
  const types = listOf(character?.resistanceDamageTypes).filter((t) => t !== type);
  const next = { ...character, resistanceDamageTypes: types };
  if (types.length === 0) {
    next.activeConditions = listOf(character?.activeConditions).filter((c) => c !== RESISTANCE_CONDITION);
  }
  return next;
}

export function warlockEffectNames(character) {
  return listOf(character?.warlockEffects)
    .map((effect) => (effect && typeof effect === "object" ? effect.name : null))
    .filter((name) => typeof name === "string" && name !== "");
}

// ---------------------------------------------------------------------------------------------
// Keeping the racial entries in step while the sheet shows a character

// A Genasi without an element must be asked: the sync would otherwise give the bolt a default
// element, which the repair would then take without asking.
function genasiLacksElement(character) {
  return character?.race === "Genasi" && !GENASI_ELEMENTS.includes(character.genasiElement);
}

/**
 * What the sheet does once when it starts showing a character: repair the racial choices
 * (asking where needed) and sync the racial skill entries.
 * @returns the same object when nothing changed
 */
export function prepareShownCharacter(character) {
  if (!character || typeof character !== "object") return character;
  if (genasiLacksElement(character)) {
    const repaired = repairRacialChoices(character);
    return genasiLacksElement(repaired) ? repaired : syncRacialSkills(repaired);
  }
  return repairRacialChoices(syncRacialSkills(character));
}

/** The sync alone, for every later change of the shown record; never asks. */
export function syncShownCharacter(character) {
  if (!character || typeof character !== "object" || genasiLacksElement(character)) return character;
  return syncRacialSkills(character);
}
