// Racial choices (element, resistances) and the racial skill entries the sheet keeps in step
// with a character's race. Pure functions over plain records, except that the repair asks the
// player through the page's prompt box when a choice is missing.

import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import {
  ELEMENT_TYPES,
  GENASI_ELEMENTS,
  RACIAL_ACTIONS,
  RACIAL_CLASS_GRANTS,
  findRace,
} from "../../data/races.js";
import { askNumbered } from "../core/ask.js";
import { listOf } from "../core/records.js";

export const INVALID_ELEMENT_MESSAGE = "Please choose one of the listed damage types.";

export const GENASI_ELEMENT_LABEL = "Genasi element";
export const DRACONIAN_ELEMENT_LABEL = "Draconian: choose one permanent damage immunity";
export const DARK_ELF_VULNERABILITY_LABEL = "Dark elf — Evenfall blood: choose a different vulnerability";

/** Label of the question for the Dark elf's resistance number 1 or 2. */
export function darkElfResistanceLabel(number) {
  return `Dark elf — Evenfall blood: choose resistance ${number}`;
}

/** Rules text of a Genasi's racial Elemental bolt, fixed to one element. */
export function genasiBoltDescription(element) {
  return `Use your Movement to target a nonadjacent enemy and make an INT test. On a success, deal ${element} damage equal to the roll result.`;
}

/**
 * Asks for one element of ELEMENT_TYPES not in `excluded`. The answer is a listed position or
 * an element name (case and surrounding blanks ignored); anything else is told as wrong and
 * the question comes again, so a slip of the keyboard never leaves a choice unmade. Cancel
 * is always the way out.
 * @returns {string|null} the element, or null when the player cancels
 */
export function pickRacialElement(label, excluded = []) {
  const skip = new Set(listOf(excluded));
  const options = ELEMENT_TYPES.filter((element) => !skip.has(element));
  return askNumbered(label, options, {
    invalid: INVALID_ELEMENT_MESSAGE,
    repeat: true,
    byText: (text) => options.find((element) => element.toLowerCase() === text.toLowerCase()),
  });
}

function sameList(a, b) {
  if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
  return a.every((value, index) => value === b[index]);
}

function repairGenasi(character) {
  if (GENASI_ELEMENTS.includes(character.genasiElement)) return character;
  const ownedBolt = (character.skills ?? []).find(
    (skill) => skill?.name === "Elemental bolt" && GENASI_ELEMENTS.includes(skill.damageType),
  );
  const element = ownedBolt
    ? ownedBolt.damageType
    : pickRacialElement(GENASI_ELEMENT_LABEL, ["Chaos"]);
  return element ? { ...character, genasiElement: element } : character;
}

function repairDraconian(character) {
  if (ELEMENT_TYPES.includes(character.draconianElement)) return character;
  const element = pickRacialElement(DRACONIAN_ELEMENT_LABEL);
  return element
    ? { ...character, draconianElement: element, draconianImmunityEnabled: true }
    : character;
}

function repairDarkElf(character) {
  const stored = listOf(character.darkElfResistances);
  let resistances = [...new Set(stored.filter((element) => ELEMENT_TYPES.includes(element)))].slice(0, 2);
  let vulnerability = character.darkElfVulnerability;
  let cancelled = false;

  while (resistances.length < 2) {
    const pick = pickRacialElement(darkElfResistanceLabel(resistances.length + 1), resistances);
    if (pick === null) {
      cancelled = true;
      break;
    }
    resistances = [...resistances, pick];
  }
  if (!cancelled && (!ELEMENT_TYPES.includes(vulnerability) || resistances.includes(vulnerability))) {
    const pick = pickRacialElement(DARK_ELF_VULNERABILITY_LABEL, resistances);
    if (pick !== null) vulnerability = pick;
  }

  // What was picked before a cancel is kept; the rest is asked again next time.
  const changed =
    !sameList(resistances, character.darkElfResistances) ||
    vulnerability !== character.darkElfVulnerability;
  if (!changed) return character;
  const next = { ...character, darkElfResistances: resistances };
  if (vulnerability !== undefined) next.darkElfVulnerability = vulnerability;
  return next;
}

/**
 * Fills in missing or invalid racial choices, asking the player where the record cannot tell.
 * A cancelled question leaves that choice as it was.
 * @returns the same object when nothing changed
 */
export function repairRacialChoices(character) {
  if (!character || typeof character !== "object") return character;
  switch (character.race) {
    case "Genasi":
      return repairGenasi(character);
    case "Draconian":
      return repairDraconian(character);
    case "Dark elf":
      return repairDarkElf(character);
    default:
      return character;
  }
}

/** The racial resistances, vulnerabilities and immunities as display texts. */
export function racialEffectTexts(character) {
  const c = character ?? {};
  switch (c.race) {
    case "Dark elf": {
      const texts = ["Darkvision (Dark elf)"];
      for (const element of listOf(c.darkElfResistances)) {
        texts.push(`Resistant to ${element} (Dark elf)`);
      }
      if (c.darkElfVulnerability) texts.push(`Vulnerable to ${c.darkElfVulnerability} (Dark elf)`);
      return texts;
    }
    case "Draconian":
      return c.draconianElement ? [`Immune to ${c.draconianElement} (Draconian)`] : [];
    case "Genasi":
      return c.genasiElement ? [`Resistant to ${c.genasiElement} (Genasi)`] : [];
    case "Holy-blooded":
      return ["Resistant to Chaos (Holy-blooded)"];
    case "Unholy-blooded":
      return ["Resistant to Chaos (Unholy-blooded)"];
    default:
      return [];
  }
}

// ---------------------------------------------------------------------------------------------
// Racial skill sync

const ALIGNED_FIELDS = [
  "name", "className", "description", "typeTags", "focusCost", "damageType",
  "racialKey", "displayName", "raceSource",
];

function idPart(text) {
  return String(text).toLowerCase().replace(/\W+/g, "_");
}

function findTemplate(classes, className, skillName) {
  const classRecord = (classes ?? []).find((record) => record?.name === className);
  return classRecord?.skills?.find((skill) => skill?.name === skillName);
}

function sameValue(a, b) {
  if (Array.isArray(a) || Array.isArray(b)) return sameList(a, b);
  return a === b;
}

function withFocusCost(entry, focusCost) {
  const next = { ...entry };
  if (focusCost === undefined) delete next.focusCost;
  else next.focusCost = focusCost;
  return next;
}

function genasiElementFor(character, entry) {
  if (GENASI_ELEMENTS.includes(character.genasiElement)) return character.genasiElement;
  if (GENASI_ELEMENTS.includes(entry?.damageType)) return entry.damageType;
  return "Lightning";
}

// The grants whose rules differ from the plain class copy are rewritten on every sync.
function alignRacialEntry(entry, character, classes) {
  const race = character.race;
  let next = { ...entry };
  if (race === "Genasi" && entry.name === "Elemental bolt") {
    const element = genasiElementFor(character, entry);
    const template = findTemplate(classes, "Wizard", "Elemental bolt");
    next = {
      ...next,
      damageType: element,
      className: "Wizard",
      typeTags: template ? [...template.typeTags] : next.typeTags,
      focusCost: 1,
      description: genasiBoltDescription(element),
    };
  } else if (race === "Holy-blooded" && entry.name === "Cure wounds") {
    const template = findTemplate(classes, "Cleric", "Cure wounds");
    if (template) {
      next = withFocusCost(
        { ...next, description: template.description, typeTags: [...template.typeTags], className: "Cleric" },
        template.focusCost,
      );
    }
  } else if (race === "Eladrin" && entry.name === "Sense aura") {
    const template = findTemplate(classes, "Cleric", "Sense aura");
    if (template) {
      next = {
        ...next,
        description: template.description,
        typeTags: [...template.typeTags],
        className: template.className,
        focusCost: 1,
        racialKey: "grant_Eladrin_Sense aura",
      };
    }
  }
  next.displayName = `${entry.name} (${race})`;
  next.raceSource = race;
  const changed = ALIGNED_FIELDS.some((field) => !sameValue(next[field], entry[field]))
    || ("focusCost" in entry) !== ("focusCost" in next);
  return changed ? next : entry;
}

/**
 * A Human's Adaptable pick: an extra first-level class skill whose origin is the race. In every
 * other way it is a class skill: no racial name, no racial use button, the class skill's actions.
 */
export function isAdaptablePick(character, skill) {
  return (
    character?.race === "Human" &&
    skill?.origin === "Race" &&
    typeof skill.className === "string" &&
    Boolean(findTemplate(VAELMOOR_CLASSES, skill.className, skill.name))
  );
}

/** The sheet's racial sync once wrote a racial name onto the Adaptable pick; the pick without it. */
export function withoutRacialMarks(skill) {
  if (!("displayName" in skill) && !("raceSource" in skill)) return skill;
  const { displayName, raceSource, ...rest } = skill;
  return rest;
}

function isRacial(skill, character) {
  return skill?.origin === "Race" && !isAdaptablePick(character, skill);
}

function hasRacialEntry(skills, key, name) {
  return skills.some((skill) => skill?.origin === "Race" && (skill.racialKey === key || skill.name === name));
}

// A trait written as a plain passive entry (a random character's traits are) that the sheet
// should serve as a racial action or a class grant: its place in the list, or -1.
function plainTraitIndex(skills, key, name) {
  if (skills.some((skill) => skill?.origin === "Race" && skill.racialKey === key)) return -1;
  return skills.findIndex((skill) =>
    skill?.origin === "Race" && skill.name === name && !skill.racialKey && !skill.racialAction && listOf(skill.typeTags).includes("Passive"));
}

// The plain entry becomes the full one in place, keeping its id and its mark.
function replaceAt(skills, index, entry) {
  skills[index] = { ...entry, id: skills[index].id ?? entry.id, exhausted: skills[index].exhausted === true };
}

function grantEntry(character, grant, template, classes) {
  const race = character.race;
  const copy = {
    id: `racial_${idPart(race)}_${idPart(template.id)}`,
    name: template.name,
    className: template.className,
    description: template.description,
    typeTags: [...(template.typeTags ?? [])],
    ...(template.focusCost !== undefined ? { focusCost: template.focusCost } : {}),
    origin: "Race",
    raceSource: race,
    racialKey: `grant_${race}_${grant.skillName}`,
    displayName: `${template.name} (${race})`,
    exhausted: false,
  };
  if (race === "Genasi" && template.name === "Elemental bolt") {
    const element = genasiElementFor(character, null);
    copy.damageType = element;
    copy.description = genasiBoltDescription(element);
    copy.focusCost = 1;
  }
  return alignRacialEntry(copy, character, classes);
}

function traitEntry(race, trait, key, action) {
  return {
    id: `racial_${idPart(race)}_${idPart(trait.name)}`,
    name: trait.name,
    description: trait.description,
    typeTags: [action ? "Focus" : "Passive"],
    ...(action ? { focusCost: 1 } : {}),
    origin: "Race",
    raceSource: race,
    racialKey: key,
    ...(action ? { racialAction: action.code } : {}),
    displayName: `${trait.name} (${race})`,
    exhausted: false,
  };
}

/**
 * Keeps the racial skill entries (origin "Race") in step with the character's race: realigns
 * the special grants, adds missing class grants, racial actions and passive traits.
 * Racial entries are never removed.
 * @returns the same object when nothing was added or altered
 */
export function syncRacialSkills(character, classes = VAELMOOR_CLASSES) {
  if (!character || typeof character !== "object") return character;
  const race = character.race;
  if (typeof race !== "string" || race === "") return character;

  const owned = listOf(character.skills);
  let changed = false;
  const skills = owned.map((skill) => {
    if (!isRacial(skill, character)) return skill;
    const aligned = alignRacialEntry(skill, character, classes);
    if (aligned !== skill) changed = true;
    return aligned;
  });

  const grants = RACIAL_CLASS_GRANTS.filter((grant) => grant.race === race);
  for (const grant of grants) {
    const key = `grant_${race}_${grant.skillName}`;
    const plain = plainTraitIndex(skills, key, grant.skillName);
    if (plain < 0 && hasRacialEntry(skills, key, grant.skillName)) continue;
    const template = findTemplate(classes, grant.className, grant.skillName);
    if (!template) continue;
    if (plain >= 0) replaceAt(skills, plain, grantEntry(character, grant, template, classes));
    else skills.push(grantEntry(character, grant, template, classes));
    changed = true;
  }

  const raceRecord = findRace(race);
  const grantedNames = new Set(grants.map((grant) => grant.skillName));
  for (const trait of raceRecord?.traits ?? []) {
    const action = RACIAL_ACTIONS.find((entry) => entry.race === race && entry.trait === trait.name);
    if (!action && (grantedNames.has(trait.name) || (race === "Genasi" && trait.name === "Genie bolt"))) {
      continue;
    }
    const key = `${action ? "action" : "trait"}_${race}_${trait.name}`;
    const plain = action ? plainTraitIndex(skills, key, trait.name) : -1;
    if (plain >= 0) replaceAt(skills, plain, traitEntry(race, trait, key, action));
    else if (hasRacialEntry(skills, key, trait.name)) continue;
    else skills.push(traitEntry(race, trait, key, action));
    changed = true;
  }

  return changed ? { ...character, skills } : character;
}
