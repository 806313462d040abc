// Rolling a background: the dice of the eight tables, table 4's "roll twice", single rerolls
// and "generate all". The tables themselves are data/background.js.
import {
  BG_TABLE_1_SOCIAL,
  BG_TABLE_2_SECRET,
  BG_TABLE_3_PARENTS,
  BG_TABLE_4_LINK_PC,
  BG_TABLE_5_SOMEONE,
  BG_TABLE_6_HAPPENED_TO,
  BG_TABLE_7_FLAW,
  BG_TABLE_8_DRAMATIC_CUES,
} from "../../data/background.js";
import { rollDie } from "../core/dice.js";

/** Two six-sided dice added up: 2 to 12. */
export function roll2d6() {
  return rollDie(6) + rollDie(6);
}

/** Three six-sided dice added up: 3 to 18. */
export function roll3d6() {
  return rollDie(6) + rollDie(6) + rollDie(6);
}

const TABLE_4_FALLBACK = "Fellow adventurer";

/**
 * Table 4 with its "roll twice" entry resolved: a 12 is rolled again until two different
 * totals below 12 come up, and both links apply.
 * @returns {{roll: number|number[], result: string}}
 */
export function rollTable4WithDoubleCheck() {
  const total = roll2d6();
  if (total < 12) return { roll: total, result: BG_TABLE_4_LINK_PC[total] ?? TABLE_4_FALLBACK };
  let first = roll2d6();
  while (first === 12) first = roll2d6();
  let second = roll2d6();
  while (second === 12 || second === first) second = roll2d6();
  return { roll: [first, second], result: `${BG_TABLE_4_LINK_PC[first]} AND ${BG_TABLE_4_LINK_PC[second]}` };
}

/**
 * The rolled tables in rolling order: the background member for the text and its total, the
 * table, its dice and the text used when "generate all" meets a total missing from the table.
 * Table 4 goes through rollTable4WithDoubleCheck.
 */
export const BACKGROUND_TABLE_ROLLS = Object.freeze([
  { field: "socialStanding", rollField: "socialStandingRoll", table: BG_TABLE_1_SOCIAL, dice: roll2d6, fallback: "Craftsman" },
  { field: "secret", rollField: "secretRoll", table: BG_TABLE_2_SECRET, dice: roll2d6, fallback: "Possessing a special object" },
  { field: "parents", rollField: "parentsRoll", table: BG_TABLE_3_PARENTS, dice: roll2d6, fallback: "They are alive and well" },
  { field: "linkToOtherPc", rollField: "linkToOtherPcRoll", table: BG_TABLE_4_LINK_PC, dice: null, fallback: TABLE_4_FALLBACK },
  { field: "someone", rollField: "someoneRoll", table: BG_TABLE_5_SOMEONE, dice: roll2d6, fallback: "Friend" },
  { field: "happenedTo", rollField: "happenedToRoll", table: BG_TABLE_6_HAPPENED_TO, dice: roll2d6, fallback: "Disappear" },
  { field: "flaw", rollField: "flawRoll", table: BG_TABLE_7_FLAW, dice: roll3d6, fallback: "Proud and stubborn" },
  { field: "dramaticCue", rollField: "dramaticCueRoll", table: BG_TABLE_8_DRAMATIC_CUES, dice: roll3d6, fallback: "Someone has a very important assignment for you" },
  { field: "dramaticCueSomeone", rollField: "dramaticCueSomeoneRoll", table: BG_TABLE_5_SOMEONE, dice: roll2d6, fallback: "Mysterious wayfarer" },
].map(Object.freeze));

/**
 * One table rolled anew, as a single reroll does it: no fallback, so a total missing from the
 * table gives an empty text.
 * @param {string} field a background member such as "secret" or "dramaticCueSomeone"
 * @returns {{text: string, roll: number|number[]}}
 */
export function rollBackgroundTable(field) {
  const entry = BACKGROUND_TABLE_ROLLS.find((candidate) => candidate.field === field);
  if (!entry) throw new RangeError(`There is no background table for "${field}".`);
  if (!entry.dice) {
    const { roll, result } = rollTable4WithDoubleCheck();
    return { text: result, roll };
  }
  const roll = entry.dice();
  return { text: entry.table[roll] ?? "", roll };
}

function partyLink(target) {
  const { roll, result } = rollTable4WithDoubleCheck();
  const link = { targetPcName: target.targetPcName, link: result, roll };
  return target.targetPcId === undefined ? link : { targetPcId: target.targetPcId, ...link };
}

/**
 * "Generate all": every table rolled in order (with the fallbacks), then the party links, and
 * three fresh rerolls. The dice sound is the caller's business.
 * @param {object} [options]
 * @param {object[]} [options.partyCharacters] the other characters; one link is rolled for each
 * @param {object[]} [options.partyLinks] existing links, rolled anew when no party is given
 * @returns {object} background members to merge into the background record; `partyLinks` is
 *   present only when a party or existing links were given
 */
export function generateAllBackgroundTables({ partyCharacters, partyLinks } = {}) {
  const result = {};
  for (const entry of BACKGROUND_TABLE_ROLLS) {
    if (entry.dice) {
      const roll = entry.dice();
      result[entry.field] = entry.table[roll] ?? entry.fallback;
      result[entry.rollField] = roll;
    } else {
      const { roll, result: text } = rollTable4WithDoubleCheck();
      result[entry.field] = text;
      result[entry.rollField] = roll;
    }
  }
  const party = Array.isArray(partyCharacters) ? partyCharacters.filter((c) => c && typeof c === "object") : [];
  if (party.length > 0) {
    result.partyLinks = party.map((other) => partyLink({ targetPcId: other.id, targetPcName: other.name ?? "" }));
  } else if (Array.isArray(partyLinks)) {
    result.partyLinks = partyLinks
      .filter((link) => link && typeof link === "object")
      .map((link) => partyLink({ targetPcId: link.targetPcId, targetPcName: link.targetPcName ?? "" }));
  }
  result.hasGeneratedTables = true;
  result.rerollsRemaining = 3;
  return result;
}
