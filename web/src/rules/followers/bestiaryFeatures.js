// Limited features of bestiary creatures ("2/day: ...", "1/day each: ...") and the tests they call for.
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { rollDie } from "../core/dice.js";
import { testRollEntry } from "../core/rollEntry.js";
import { listOf } from "../core/records.js";

const LIMITED = /^\s*(\d+)\/day(\s+each)?\s*:\s*(.*)$/i;
const TN_NOTE = /\(TN\s*(\d+)\)/i;
const TN_NOTES = /\(TN\s*\d+\)/gi;
const SQUARE_BRACKETS = /\[[^\]]*\]/g;
// "make a CHA test", "attempt an INT roll": a class skill that asks for a test of its own.
const ASKS_FOR_TEST = /\b(?:make|attempt)s?\b[^.!?]{0,50}?\b(?:STR|DEX|CON|INT|WIS|CHA)\b[^.!?]{0,12}?\b(?:test|roll)\b/i;

const tidy = (value) => value.replace(SQUARE_BRACKETS, "").replace(TN_NOTES, "").replace(/\s{2,}/g, " ").trim();
const tnOf = (value) => {
  const match = TN_NOTE.exec(value);
  return match ? Number(match[1]) : 0;
};

let classSkillDescriptions = null;
function classSkills() {
  if (!classSkillDescriptions) {
    classSkillDescriptions = new Map();
    for (const entry of VAELMOOR_CLASSES) {
      for (const skill of entry.skills) classSkillDescriptions.set(skill.name.toLowerCase(), skill.description);
    }
  }
  return classSkillDescriptions;
}

/** A piece needs a test unless it names a class skill that asks for none. */
export function featureNeedsTest(name, skills = classSkills()) {
  const description = skills.get(name.replace(SQUARE_BRACKETS, "").trim().toLowerCase());
  return description === undefined || ASKS_FOR_TEST.test(description);
}

/**
 * The limited features of one text: [] when it is not of the "N/day" form.
 * @returns {{label: string, count: number, tn: number}[]}
 */
export function parseLimitedFeature(entry, skills = classSkills()) {
  const match = LIMITED.exec(String(entry ?? ""));
  if (!match) return [];
  const count = Number(match[1]);
  const rest = match[3];
  const commonTn = tnOf(rest);
  if (!match[2]) {
    const label = tidy(rest);
    return label ? [{ label, count, tn: commonTn }] : [];
  }
  return rest
    .replace(SQUARE_BRACKETS, "")
    .split(/,|\band\b/i)
    .map((piece) => piece.trim())
    .filter((piece) => tidy(piece) !== "")
    .map((piece) => {
      const own = tnOf(piece);
      const label = tidy(piece);
      const tn = own || (featureNeedsTest(label, skills) ? commonTn : 0);
      return { label, count, tn };
    });
}

/** Every limited feature of a creature: its skills first, then its traits. */
export function limitedFeatures(monster) {
  return [...listOf(monster?.skills), ...listOf(monster?.specialFeatures)].flatMap((entry) => parseLimitedFeature(entry));
}

export const featureButtonText = (f) => `Use · ${f.label} · ${f.count}/day${f.tn ? ` · TN ${f.tn}` : ""}`;
export const featureRollLabel = (monster, f) => `${monster.name}: ${f.label}`;
export const featureUsedText = (monster, f) => `Used: ${featureRollLabel(monster, f)} (${f.count}/day)`;

/** The roll entry of a creature's test: one d6 against the TN, never critical. */
export function featureTestRoll(label, tn, die = rollDie(6)) {
  const success = die <= tn;
  return testRollEntry({
    label,
    roll1: die,
    total: die,
    targetNumber: tn,
    attributeTested: "TN",
    isSuccess: success,
    isCritical: false,
    details: success ? `SUCCESS! Roll ${die} <= TN ${tn}.` : `FAILURE! Roll ${die} > TN ${tn}.`,
  });
}
