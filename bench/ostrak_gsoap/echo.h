// The echo operation for the gSOAP peer of the engine benchmark (input of soapcpp2): the same
// document/literal wrapped messages as the engine's echo service.
//gsoap ns service name: echo
//gsoap ns service style: document
//gsoap ns service encoding: literal
//gsoap ns service namespace: urn:orvane:echo
//gsoap ns schema namespace: urn:orvane:echo
//gsoap ns schema form: qualified
struct ns__echoResponse {
    char *text;
};
int ns__echo(char *text, struct ns__echoResponse *response);
