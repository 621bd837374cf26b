/* Answers the master agent's GET, GETNEXT (GETBULK comes as GETNEXTs) and SET for every object
 * of the table, from the value store. */
#ifndef SNMP_HANDLER_H
#define SNMP_HANDLER_H

/* Registers the build node's subtree with the agent; 0 on failure. */
int register_objects(void);

#endif
