// Background: fourteen questions to answer and eight tables to roll on for a character's story
// hooks. Tables map the dice total to the entry text; rolling them is rules/character/background.js.

/** The creative questions, in the order they are asked. */
export const BG_QUESTIONS = Object.freeze([
  { id: "age", title: "Age", prompt: "How old are you, and do you look, feel and act your age?" },
  { id: "birth", title: "Birth", prompt: "Where and under what circumstances were you born? Was there anything unusual about that day?" },
  { id: "beginnings", title: "Beginnings", prompt: "How did you spend your childhood, and what first set you on the road to adventure?" },
  { id: "family", title: "Family", prompt: "Who is your family? Which of them are still alive, and where do you stand with them?" },
  { id: "purpose", title: "Purpose", prompt: "What do you want most from life, and what are you willing to do to get it?" },
  { id: "strengthsWeaknesses", title: "Strengths and weaknesses", prompt: "What are you proud of being good at, and what failing do you try to hide?" },
  { id: "principles", title: "Principles", prompt: "Which rule will you never break, whatever it costs you? Which rules do you ignore?" },
  { id: "anger", title: "Anger", prompt: "What makes your blood boil, and what do you do when you lose your temper?" },
  { id: "appearance", title: "Appearance", prompt: "What do people notice first when they see you? What do you wear, carry or never go without?" },
  { id: "selfPerception", title: "Self-perception", prompt: "How do you see yourself, and how far is that from what others see?" },
  { id: "relationsWithOthers", title: "Relations with others", prompt: "How do you treat strangers, allies and enemies? Whom do you trust, and why?" },
  { id: "secrets", title: "Secrets", prompt: "What do you keep from your companions, and what would happen if they found out?" },
  { id: "friendsAndLove", title: "Friends and love", prompt: "Who is your dearest friend? Have you ever loved someone, and what became of it?" },
  { id: "sacrifice", title: "Sacrifice", prompt: "What, or whom, would you give your life for? What have you already given up?" },
].map(Object.freeze));

const table = (firstKey, entries) => Object.freeze(Object.fromEntries(entries.map((entry, i) => [firstKey + i, entry])));

export const BG_TABLE_1_SOCIAL = table(2, [
  "Former slave", "Homeless", "Ex-convict", "Peasant", "Craftsman", "Guard or soldier", "Thief",
  "Clergy novice", "Academic student", "Street performer", "Noble",
]);

export const BG_TABLE_2_SECRET = table(2, [
  "Rightfully or unjustly wanted", "Last of your people or family", "Cryptic birthmark or prophecy",
  "Can't recall your past", "Famous or infamous ancestor", "Huge regret or mistake", "Mistreated as a child",
  "Possessing a special object", "Otherworldly ancestor", "Awful dreams or nightmares", "Seeing things or hearing voices",
]);

export const BG_TABLE_3_PARENTS = table(2, [
  "One of them is dead", "Both died violent deaths", "Traitors or spies", "Believed dead, but...",
  "Prisoners or fugitives", "They are alive and well", "Fallen in disgrace", "Mistreated your sibling",
  "Unknown parents or orphan", "You escaped from them", "Worshiping an eerie cult",
]);

// 12 means "roll twice": rollTable4WithDoubleCheck resolves it.
export const BG_TABLE_4_LINK_PC = table(2, [
  "Natural or adopted sibling", "Cousin or ex-neighbor", "Good friend", "Grown up together", "Your tutor or mentor",
  "Fellow adventurer", "Never heard of", "Heard of", "Rival in love or career", "Admiring or loving them",
  "Roll twice and apply both",
]);

export const BG_TABLE_5_SOMEONE = table(2, [
  "A parent or both", "Sibling, son, or relative", "Mysterious wayfarer", "Tutor or mentor", "Fiancé or former fiancé",
  "Friend", "Famous or infamous person", "Colleague or acquaintance", "Someone knowing your secret", "A lookalike of you",
  "Otherwordly creature",
]);

export const BG_TABLE_6_HAPPENED_TO = table(2, [
  "Die mysteriously", "Be drawn into a scandal", "Betray you", "Die on a mission", "Disappear", "Be held captive",
  "Become seriously ill", "Sacrifice themselves nobly", "Take their own life", "Leave, asking to be forgotten",
  "Begin acting strangely",
]);

export const BG_TABLE_7_FLAW = table(3, [
  "You cannot resist a wager, however poor the odds or high the stakes",
  "You lie by habit, even when the truth would serve you better",
  "You hold a grudge for years and never forget a slight",
  "You are a coward at heart and flee the first sign of real danger",
  "You trust anyone who flatters you and see through no honeyed word",
  "You are proud and stubborn, and you would rather fail alone than ask anyone for help",
  "You are greedy and count every coin, even when your friends go hungry",
  "You drink far more than you should, most of all when you are afraid",
  "You speak before you think and blurt out secrets that are not yours to share",
  "You are reckless and charge into danger without a plan",
  "You look down on anyone of lower birth and do not hide it",
  "You are jealous of every success that is not your own",
  "You cannot keep your hands off other people's valuables",
  "You fly into a rage at the smallest insult and regret it afterwards",
  "You are vain and cannot walk past a mirror or a compliment",
  "You fear magic and those who wield it, and you cannot hide your distrust",
]);

// Every cue is about "someone": a second roll on Table 5 says who.
export const BG_TABLE_8_DRAMATIC_CUES = table(3, [
  "Someone you wronged long ago has found you and wants amends",
  "Someone is following you and has been for days",
  "Someone owes you a great debt and refuses to pay it",
  "Someone has stolen something precious from you",
  "Someone has a very important assignment for you",
  "Someone is spreading lies about you in every town you pass through",
  "Someone saved your life and now asks for a favour in return",
  "Someone has sent you a letter in a hand you do not recognise",
  "Someone close to you is secretly working for your enemies",
  "Someone has put a price on your head",
  "Someone needs your protection on a dangerous journey",
  "Someone holds the key to a mystery of your past",
  "Someone has challenged you to a duel that you cannot refuse with honour",
  "Someone is dying and wants to see you one last time",
  "Someone has claimed your name, your home or your inheritance as their own",
  "Someone you believed dead has returned and is looking for you",
]);
