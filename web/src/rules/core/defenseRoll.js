// The Defense roll, shared by the character sheet and the dice roller: one d6 against a Defense
// score, no criticals, no Focus; armour with a shield in the off hand turns a 1 into no damage.
import { testRollEntry } from "./rollEntry.js";
import { listOf } from "./records.js";

function isShieldItem(item) {
  return item?.category === "Shield" || /shield/i.test(String(item?.name ?? ""));
}

/** Armour worn and a shield held in the off hand: a Defense roll of 1 negates all damage. */
export function hasArmorAndShield(character) {
  const equipped = (listOf(character?.equippedItems)).filter(
    (item) => item && typeof item === "object",
  );
  const armor = equipped.some((item) => item.category === "Armor");
  const shield = equipped.some((item) => isShieldItem(item) && character.offHandAttackId === `shield:${item.id}`);
  return armor && shield;
}

export function defenseRollLabel(score) {
  return `Defense Roll (TN ${score})`;
}

/** The roll entry of a Defense roll: one d6 against the score, no criticals, no Focus. */
export function defenseRollEntry(score, die, armorAndShield, now = Date.now()) {
  const isSuccess = die <= score;
  let details;
  if (!isSuccess) details = `FAILURE! Defense roll ${die} > ${score}. No damage reduction.`;
  else if (die === 1 && armorAndShield) details = `SUCCESS! Defense roll ${die} <= ${score}. All damage negated.`;
  else details = `SUCCESS! Defense roll ${die} <= ${score}. Reduce Normal/Silver damage by ${die}.`;
  return testRollEntry(
    {
      label: defenseRollLabel(score),
      roll1: die,
      total: die,
      targetNumber: score,
      attributeTested: "Defense",
      isSuccess,
      details,
    },
    now,
  );
}
